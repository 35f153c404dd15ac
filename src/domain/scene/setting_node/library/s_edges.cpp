#include "domain/scene/setting_node/library/s_edges.h"

#include <functional>
#include <tuple>

#include "domain/scene/setting_node/register.h"

namespace domain::setting_node {

void init_setting_nodes_s_edges(Factory::Map& map) {
    using namespace library;
    using detail::register_type;
    using std::tuple;
    const tuple out{"out"};
    const tuple ab{"a", "b"};
    const tuple is{"target", "value"};
    const tuple firstSecond{"first", "second"};
    register_type<std::logical_not<bool>>(map, "Not", tuple{"in"}, out);
    register_type<std::logical_or<bool>>(map, "Or", ab, out);
    register_type<std::equal_to<bool>>(map, "Equal", ab, out);
    register_type<std::logical_and<bool>>(map, "And", ab, out);
    register_type<Copy>(map, "Copy", tuple{"in"}, out);
    register_type<If>(map, "If", tuple{"condition", "true_value", "false_value"}, out);
    register_type<IsStepInterpolation>(map, "IsStepInterpolation", tuple{"interpolation"}, out);
    register_type<MultipleOr>(map, "MultipleOr", tuple{"args"}, out);
    register_type<MultipleAnd>(map, "MultipleAnd", tuple{"args"}, out);
    register_type<InIntervalInclusive>(map, "InIntervalInclusive", tuple{"value", "min", "max"}, out);
    register_type<IsInIntArray>(map, "IsInIntArray", tuple{"value", "values"}, out);
    register_type<FindFirstBool>(map, "FindFirstBool", tuple{"value", "values"}, out);
    register_type<FindFirstInt>(map, "FindFirstInt", tuple{"value", "values"}, out);
    register_type<At>(map, "At", tuple{"index", "default_value", "values"}, out);
    register_type<IsAnyFK>(map, "IsAnyFK", tuple{"type"}, out);
    register_type<IsIK>(map, "IsIK", tuple{"type"}, out);
    register_type<IsFK>(map, "IsFK", tuple{"type"}, out);
    register_type<IsGR>(map, "IsGR", tuple{"type"}, out);
    register_type<IsEqualTo>(map, "IsEqualTo", is, out);
    register_type<IsNotEqualTo>(map, "IsNotEqualTo", is, out);
    register_type<std::equal_to<signed char>>(map, "EqualInt", firstSecond, out);
    register_type<std::not_equal_to<signed char>>(map, "NotEqualInt", firstSecond, out);
    register_type<IsGreater>(map, "IsGreater", is, out);
    register_type<std::greater<signed char>>(map, "Greater", firstSecond, out);
    register_type<IsGreaterOrEqual>(map, "IsGreaterOrEqual", is, out);
    register_type<std::greater_equal<signed char>>(map, "GreaterOrEqual", firstSecond, out);
    register_type<IsLess>(map, "IsLess", is, out);
    register_type<std::less<signed char>>(map, "Less", firstSecond, out);
    register_type<IsLessOrEqual>(map, "IsLessOrEqual", is, out);
    register_type<std::less_equal<signed char>>(map, "LessOrEqual", firstSecond, out);
    register_type<IfInt>(map, "IfInt", tuple{"condition", "true_value", "false_value"}, out);
    register_type<Sum>(map, "Sum", tuple{"args"}, out);
    register_type<Subtract>(map, "Subtract", tuple{"minued", "subtrahend"}, out);
    register_type<LastTrueValueIndex>(map, "LastTrueValueIndex", tuple{"args"}, out);
}

}  // namespace domain::setting_node
