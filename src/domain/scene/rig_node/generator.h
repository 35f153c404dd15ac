#pragma once

// The machinery that turns a node type's reflected Input and Output structs into
// description trees and a generator. Included by the node libraries only: it brings
// Boost.Hana and the model's storage headers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <boost/hana/accessors.hpp>
#include <boost/hana/define_struct.hpp>
#include <boost/hana/first.hpp>
#include <boost/hana/for_each.hpp>
#include <boost/hana/length.hpp>
#include <boost/hana/second.hpp>
#include <boost/hana/string.hpp>
#include <boost/hana/unpack.hpp>

#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_value.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/rig_node/ports.h"
#include "domain/scene/rig_node/rig_context.h"

namespace domain::scene::rig_node {

using node_type = tree<Leaf>::node_type;
using vec_type = tree<Leaf>::vec_type;

// A registered type name as a template argument, so that a generator can name its type.
template <std::size_t N>
struct fixed_string {
    char value[N]{};
    constexpr fixed_string(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr const char* c_str() const { return value; }
};

namespace detail {

template <class T>
struct port_traits : std::false_type {};
template <class V>
struct port_traits<input_t<V>> : std::true_type {
    using value_type = V;
};
template <class V>
struct port_traits<output_t<V>> : std::true_type {
    using value_type = V;
};

template <class T>
struct span_traits : std::false_type {};
template <class X>
struct span_traits<std::span<X>> : std::true_type {
    using element_type = X;
};

template <class S, class Pair>
using member_type_t = std::remove_cvref_t<decltype(boost::hana::second(std::declval<Pair>())(std::declval<S&>()))>;

template <class S>
constexpr std::size_t member_count() {
    return decltype(boost::hana::length(boost::hana::accessors<S>()))::value;
}

// Where a list is in a tree being bound, formatted only when the shape is wrong.
struct Position {
    const Position* parent = nullptr;
    const char* name = nullptr;
    std::size_t index = 0;
};

inline std::string path_of(const Position* position) {
    if (!position) return {};
    std::string parent = path_of(position->parent);
    if (position->name) return parent.empty() ? std::string(position->name) : parent + "." + position->name;
    return parent + "[" + std::to_string(position->index) + "]";
}

// The failure of a list whose length differs from the members of the struct it binds.
[[noreturn]] inline void throw_shape(const char* type_name, const char* side, const Position* position,
                                     std::size_t found, std::size_t expected) {
    const std::string path = path_of(position);
    throw std::invalid_argument(std::string("rig node '") + type_name + "': " + side + " list" +
                                (path.empty() ? std::string() : " at '" + path + "'") + " has " +
                                std::to_string(found) + " subtrees where " + std::to_string(expected) +
                                " are expected");
}

// Resolves one leaf to its data's mode and type rank.
struct Binder {
    const model::Topology* topology = nullptr;

    template <class Port>
    void operator()(Port& port, const Leaf& leaf) const {
        const model::Data& data = model::access::data::get(leaf.id, *topology);
        port.mode = data.mode;
        port.rank = static_cast<std::int32_t>(model::access::type_rank::get(leaf.id, *topology));
    }
};

struct Bind_context {
    const char* type_name = nullptr;
    const char* side = nullptr;
};

template <class S>
void fill_struct(Arena& arena, S& s, const node_type& node, const Binder& binder, const Bind_context& context,
                 const Position* position);

template <class M>
void fill_member(Arena& arena, M& member, const node_type& node, const Binder& binder, const Bind_context& context,
                 const Position* position) {
    if constexpr (port_traits<M>::value) {
        binder(member, std::get<0>(node));
    } else if constexpr (span_traits<M>::value) {
        using X = typename span_traits<M>::element_type;
        const auto& items = std::get<2>(node).items;
        X* elements = nullptr;
        if (!items.empty()) {
            void* memory = arena.resource()->allocate(items.size() * sizeof(X), alignof(X));
            elements = static_cast<X*>(memory);
            for (std::size_t j = 0; j < items.size(); ++j) new (elements + j) X{};
        }
        member = std::span<X>(elements, items.size());
        for (std::size_t j = 0; j < items.size(); ++j) {
            const Position element{position, nullptr, j};
            fill_member(arena, elements[j], items[j], binder, context, &element);
        }
    } else {
        fill_struct(arena, member, node, binder, context, position);
    }
}

template <class S>
void fill_struct(Arena& arena, S& s, const node_type& node, const Binder& binder, const Bind_context& context,
                 const Position* position) {
    const auto& list = std::get<1>(node);
    constexpr std::size_t count = member_count<S>();
    // A short list would leave members unbound and a long one bind nothing it names.
    if (list.size() != count) throw_shape(context.type_name, context.side, position, list.size(), count);
    std::size_t i = 0;
    boost::hana::for_each(boost::hana::accessors<S>(), [&](auto pair) {
        const tree<Leaf>& subtree = list[i++];
        const Position here{position, subtree.name.c_str(), 0};
        fill_member(arena, boost::hana::second(pair)(s), subtree.node, binder, context, &here);
    });
}

}  // namespace detail

// The value-type index of V in the scene's value list.
template <class V>
constexpr std::size_t value_type_index() {
    return model::data_value_index<V>();
}

// The description node of a port, an array (std::span) or a reflected group.
template <class T>
node_type make_description_node() {
    if constexpr (detail::port_traits<T>::value) {
        return node_type{std::in_place_index<0>,
                         Leaf{{}, value_type_index<typename detail::port_traits<T>::value_type>()}};
    } else if constexpr (detail::span_traits<T>::value) {
        auto element =
            std::make_shared<const node_type>(make_description_node<typename detail::span_traits<T>::element_type>());
        return node_type{std::in_place_index<2>, vec_type{std::move(element), {}}};
    } else {
        std::vector<tree<Leaf>> list;
        list.reserve(detail::member_count<T>());
        boost::hana::for_each(boost::hana::accessors<T>(), [&](auto pair) {
            using M = detail::member_type_t<T, decltype(pair)>;
            list.push_back(
                tree<Leaf>{boost::hana::to<const char*>(boost::hana::first(pair)), make_description_node<M>()});
        });
        return node_type{std::in_place_index<1>, std::move(list)};
    }
}

// A description tree: an empty-named root over the description of S.
template <class S>
tree<Leaf> make_description_tree() {
    return tree<Leaf>{std::string(), make_description_node<S>()};
}

// Binds the members of s, by position, to the subtrees of node (a list).
template <class S>
void fill_tree(Arena& arena, S& s, const node_type& node, const detail::Binder& binder, const char* type_name = "",
               const char* side = "input") {
    detail::fill_struct(arena, s, node, binder, detail::Bind_context{type_name, side}, nullptr);
}

// What a generator of T allocates: the bound Input followed by the bound Output.
template <class T>
struct Node_state {
    typename T::Input input;
    typename T::Output output;
};

template <class T>
void invoke_node(void* state, const model::Data_value_source& source, const model::Data_value_sink& sink,
                 const Rig_context& context) {
    const auto& bound = *static_cast<const Node_state<T>*>(state);
    const at values{&source, &sink};
    if constexpr (std::is_invocable_v<const T&, const typename T::Input&, const typename T::Output&, const at&,
                                      const Rig_context&>) {
        T{}(bound.input, bound.output, values, context);
    } else {
        T{}(bound.input, bound.output, values);
    }
}

template <class T, fixed_string Name>
Rig_fn generate_node(const model::Topology& topology, const tree<Leaf>& inputs, const tree<Leaf>& outputs,
                     Arena& arena) {
    using State = Node_state<T>;
    static_assert(std::is_trivially_destructible_v<State>, "states are released with their arena");
    void* memory = arena.resource()->allocate(sizeof(State), alignof(State));
    std::memset(memory, 0, sizeof(State));
    auto* state = new (memory) State{};
    const detail::Binder binder{&topology};
    fill_tree(arena, state->input, inputs.node, binder, Name.c_str(), "input");
    fill_tree(arena, state->output, outputs.node, binder, Name.c_str(), "output");
    return Rig_fn{state, &invoke_node<T>};
}

// The generator of node type T registered as Name.
template <class T, fixed_string Name>
constexpr Generator make_generator() {
    return &generate_node<T, Name>;
}

// Emplaces node type T under Name; a name already present keeps its first entry.
template <class T, fixed_string Name>
void register_node(Factory::Map& map) {
    map.emplace(Name.c_str(), Factory::Entry{make_description_tree<typename T::Input>(),
                                             make_description_tree<typename T::Output>(), make_generator<T, Name>()});
}

}  // namespace domain::scene::rig_node
