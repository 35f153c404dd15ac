#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/interpolation/setting_graph.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/setting_node/description.h"
#include "domain/scene/setting_node/setting_load_visitor.h"

namespace domain::scene::interpolation {

namespace detail {
template <class T>
struct is_setting_range : std::false_type {};
template <class T>
struct is_setting_range<Setting_range<T>> : std::true_type {};

template <class F>
struct call_traits;
template <class C, class R, class... A>
struct call_traits<R (C::*)(A...) const> {
    using result = R;
    using arguments = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct call_traits<R (C::*)(A...) const noexcept> : call_traits<R (C::*)(A...) const> {};

// The call signature of an operation: a function object with one non-template call operator.
template <class Op>
using op_traits = call_traits<decltype(&Op::operator())>;

template <class T>
struct as_tuple {
    using type = std::tuple<T>;
};
template <class... T>
struct as_tuple<std::tuple<T...>> {
    using type = std::tuple<T...>;
};

// Inlined into the setting function: an out-of-line call per argument costs more than the
// operation itself.
template <class T>
[[gnu::always_inline]] inline T load_argument(const Setting_load_visitor& visitor,
                                              const Prepared_setting_argument& argument) {
    if constexpr (is_setting_range<T>::value) {
        return visitor.load_range<typename T::value_type>(argument);
    } else {
        return visitor.load<T>(argument);
    }
}

inline std::byte to_byte(bool value) {
    return value ? std::byte{1} : std::byte{0};
}
inline std::byte to_byte(signed char value) {
    return static_cast<std::byte>(static_cast<unsigned char>(value));
}

// Writes element i of results to the temporary value at output i, element 0 first.
template <class... T>
void set_settgins(const std::vector<int>& outputs, Setting_storage& storage, const std::tuple<T...>& results) {
    std::apply(
        [&](const auto&... value) {
            std::size_t i = 0;
            ((storage.temporary_values->at(static_cast<std::size_t>(outputs[i++])) = to_byte(value)), ...);
        },
        results);
}

template <class Op, class... A, std::size_t... I>
auto apply_loaded(const Setting_load_visitor& visitor, const std::vector<Prepared_setting_argument>& args,
                  std::tuple<A...>*, std::index_sequence<I...>) {
    // Braced initialisation loads the arguments in port order, every one before the operation.
    std::tuple<A...> loaded{load_argument<A>(visitor, args[I])...};
    return std::apply(Op{}, std::move(loaded));
}

template <class Op>
void invoke_setting_fn(const Setting_selector& selector, const std::vector<int>& outputs, int object,
                       const model::Topology&, const Layout& layout, Setting_storage& storage,
                       const std::vector<bool>& data_flags, const Cell& cell, bool is_interpolation, bool after_physics,
                       bool is_stretching) {
    using traits = op_traits<Op>;
    using arguments = typename traits::arguments;
    using result = typename traits::result;
    constexpr std::size_t argument_count = std::tuple_size_v<arguments>;
    constexpr std::size_t output_count = std::tuple_size_v<typename as_tuple<result>::type>;
    if (selector.arguments.size() != argument_count || outputs.size() != output_count) {
        throw std::invalid_argument(fmt::format("[setting_fn] {} arguments and {} outputs given, {} and {} expected",
                                                selector.arguments.size(), outputs.size(), argument_count,
                                                output_count));
    }
    const Setting_load_visitor visitor{object, &layout,          &storage,      &data_flags,
                                       cell,   is_interpolation, after_physics, is_stretching};
    const auto value = apply_loaded<Op>(visitor, selector.arguments, static_cast<arguments*>(nullptr),
                                        std::make_index_sequence<argument_count>{});
    if constexpr (std::is_same_v<result, typename as_tuple<result>::type>) {
        set_settgins(outputs, storage, value);
    } else {
        storage.temporary_values->at(static_cast<std::size_t>(outputs[0])) = to_byte(value);
    }
}
}  // namespace detail

using detail::set_settgins;

// The setting function of an operation: a stateless function object whose call takes bool,
// signed char, GeneralInterpolatorType, LayerFrame::IKFKType or Setting_range of bool or signed
// char, and returns bool, signed char or a tuple of them. A count mismatch throws
// std::invalid_argument and touches nothing.
template <class Op>
setting_node::Setting_fn generate_setting_fn(Op) {
    static_assert(std::is_empty_v<Op> && std::is_default_constructible_v<Op>, "setting operations keep no state");
    return &detail::invoke_setting_fn<Op>;
}

}  // namespace domain::scene::interpolation

namespace domain::setting_node {

using scene::interpolation::generate_setting_fn;

namespace detail {
template <class T>
struct parameter_type {
    using type = T;
};
template <>
struct parameter_type<GeneralInterpolatorType> {
    using type = signed char;
};
template <>
struct parameter_type<LayerFrame::IKFKType> {
    using type = signed char;
};
template <class T>
struct parameter_type<Setting_range<T>> {
    using type = array_of<T>;
};

// The port list of value types T... named by names (a tuple of C strings): element i is
// {name i, position of type i in the parameter's list, -1 for a scalar or 0 for an array}.
template <class Parameter, class... T, class... Names>
std::vector<Parameter> make_parameters(const std::tuple<Names...>& names) {
    static_assert(sizeof...(T) == sizeof...(Names), "one name per port");
    return std::apply(
        [](const auto*... name) {
            return std::vector<Parameter>{
                Parameter(name, typename Parameter::Type(type_tag<typename parameter_type<T>::type>{}),
                          scene::interpolation::detail::is_setting_range<T>::value ? 0 : -1)...};
        },
        names);
}

template <class Parameter, class Tuple>
struct parameters_of;
template <class Parameter, class... T>
struct parameters_of<Parameter, std::tuple<T...>> {
    template <class Names>
    static std::vector<Parameter> make(const Names& names) {
        return make_parameters<Parameter, T...>(names);
    }
};
}  // namespace detail

// The description of Op's ports with the given names.
template <class Op, class InputNames, class OutputNames>
Description describe(const InputNames& inputs, const OutputNames& outputs) {
    using traits = scene::interpolation::detail::op_traits<Op>;
    using results = typename scene::interpolation::detail::as_tuple<typename traits::result>::type;
    return {detail::parameters_of<Description::Input, typename traits::arguments>::make(inputs),
            detail::parameters_of<Description::Output, results>::make(outputs)};
}

}  // namespace domain::setting_node
