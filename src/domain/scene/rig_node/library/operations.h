#pragma once

// The generic node types over a small Action: one operand, two operands, or an array.

#include <span>

#include "domain/scene/rig_node/generator.h"

namespace domain::scene::rig_node::library {

// result = Action(in). Action names argument_type and result_type (value types).
template <class Action>
struct UnaryOperation {
    using argument_type = typename Action::argument_type;
    using result_type = typename Action::result_type;
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<argument_type>, in));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<result_type>, result));
    };

    void operator()(const Input& input, const Output& output, const at& values) const {
        const result_type value = Action{}(values(input.in));
        values(output.result) = value;
    }
};

// result = Action(first, second).
template <class Action>
struct BinaryOperation {
    using argument_type = typename Action::argument_type;
    using result_type = typename Action::result_type;
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<argument_type>, first), (input_t<argument_type>, second));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<result_type>, result));
    };

    void operator()(const Input& input, const Output& output, const at& values) const {
        const argument_type& first = values(input.first);
        const argument_type& second = values(input.second);
        auto& slot = values(output.result);
        slot = Action{}(first, second);
    }
};

// result = Action(operands, values): the action reads the bound elements in index order.
// Action names element_type (a port or a reflected group) and result_type.
template <class Action>
struct VectorOperation {
    using element_type = typename Action::element_type;
    using result_type = typename Action::result_type;
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (std::span<element_type>, operands));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<result_type>, result));
    };

    void operator()(const Input& input, const Output& output, const at& values) const {
        const result_type value = Action{}(std::span<const element_type>(input.operands), values);
        values(output.result) = value;
    }
};

}  // namespace domain::scene::rig_node::library
