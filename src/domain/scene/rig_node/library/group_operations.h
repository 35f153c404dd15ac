#pragma once

// Unary and binary node types whose operands or result may be port groups: a reflected
// struct of ports read as one math value (`mathValue(at)`) or written from one (`apply`).

#include <type_traits>

#include "domain/scene/rig_node/generator.h"

namespace domain::scene::rig_node::library {

namespace group_detail {

template <class P>
constexpr bool is_port = detail::port_traits<P>::value;

}  // namespace group_detail

// The value of an input port, or the math value a group of input ports makes.
template <class P>
decltype(auto) read_port(const P& port, const at& values) {
    if constexpr (group_detail::is_port<P>) {
        return values(port);
    } else {
        return port.mathValue(values);
    }
}

// Writes value to an output port, or through a group of output ports member by member.
template <class P, class V>
void write_port(const P& port, const V& value, const at& values) {
    if constexpr (group_detail::is_port<P>) {
        values(port) = value;
    } else {
        port.apply(value, values);
    }
}

// result = Action(in). Action names in_port and result_port: an input_t / output_t or a group.
template <class Action>
struct UnaryGroupOperation {
    using in_port = typename Action::in_port;
    using result_port = typename Action::result_port;
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (in_port, in));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (result_port, result));
    };

    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto value = Action{}(read_port(input.in, values));
        write_port(output.result, value, values);
    }
};

// result = Action(first, second), both read before the result is touched.
template <class Action>
struct BinaryGroupOperation {
    using first_port = typename Action::first_port;
    using second_port = typename Action::second_port;
    using result_port = typename Action::result_port;
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (first_port, first), (second_port, second));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (result_port, result));
    };

    void operator()(const Input& input, const Output& output, const at& values) const {
        if constexpr (group_detail::is_port<result_port>) {
            const auto& first = read_port(input.first, values);
            const auto& second = read_port(input.second, values);
            // The slot is range-checked before anything is written.
            auto& slot = values(output.result);
            slot = Action{}(first, second);
        } else {
            const auto& first = read_port(input.first, values);
            const auto& second = read_port(input.second, values);
            write_port(output.result, Action{}(first, second), values);
        }
    }
};

}  // namespace domain::scene::rig_node::library
