#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/setting_node/generate_setting_fn.h"
#include "scenecore/support/allocation_counter.h"

namespace {

namespace in = domain::scene::interpolation;
using domain::setting_node::Description;
using domain::setting_node::Factory;
using Element = in::Prepared_setting_element;
using Argument = in::Prepared_setting_argument;
using Array = std::vector<Element>;

// One evaluation: static values hold 0 and 1 at ranks 0 and 1, then the integers the case adds.
struct SettingCall : testing::Test {
    domain::scene::model::Topology topology;
    domain::scene::layers::Layers layers;
    in::Layout layout;
    std::vector<in::Cell> cut{in::Cell{}};
    std::vector<std::byte> statics{std::byte{0}, std::byte{1}};
    std::vector<std::byte> temps = std::vector<std::byte>(8, std::byte{0x55});
    std::vector<bool> actuals{false, true};
    in::Cell cell{};
    bool isInterpolation = false, afterPhysics = false, isStretching = false;
    in::Setting_storage storage{0, &layers, &statics, &temps, &cut};

    static Element boolean(bool value) { return in::Static_setting_id{value ? 1 : 0}; }
    Element integer(int value) {
        statics.push_back(static_cast<std::byte>(static_cast<unsigned char>(value)));
        return in::Static_setting_id{static_cast<int>(statics.size()) - 1};
    }
    static Argument widen(const Element& element) {
        return std::visit([](const auto& v) -> Argument { return v; }, element);
    }
    // A dynamic setting byte of object 0 on a layer keyed at frame 0.
    void dynamicByte(std::byte value) {
        domain::scene::layers::Layer layer;
        layer.sections[0].key.settingsValues[0] = {value};
        const Guid id = Guid::generateGuid();
        layers.layers.layerById.emplace(id, layer);
        in::Layer laid;
        laid.id = id;
        layout.layers = {laid};
        layout.object_layers = {0};
        cut = {in::Cell{0, 0, 0, 1}};
    }
    in::Setting_load_visitor visitor() const {
        return {0, &layout, &storage, &actuals, cell, isInterpolation, afterPhysics, isStretching};
    }
    // The outputs of type name over args, as signed bytes.
    std::vector<int> call(const std::string& name, std::vector<Argument> args) {
        const Factory::Entry& entry = Factory::instance().at(name);
        in::Setting_selector selector{std::move(args), {}, entry.function, 0};
        for (std::size_t i = 0; i < entry.description.outputs.size(); ++i) selector.outputs.push_back(int(i) + 2);
        entry.function(selector, selector.outputs, 0, topology, layout, storage, actuals, cell, isInterpolation,
                       afterPhysics, isStretching);
        std::vector<int> out;
        for (int o : selector.outputs) out.push_back(static_cast<signed char>(temps[std::size_t(o)]));
        return out;
    }
};

std::string typeText(const Description::Input::Type& t) {
    return std::vector<std::string>{"bool", "int", "bool[]", "int[]"}[t.index()];
}
std::string describe(const Description& d) {
    std::string text;
    for (const auto& p : d.inputs) text += fmt::format("{}:{}:{} ", p.name, typeText(p.type), p.array_size);
    text += "->";
    for (const auto& p : d.outputs)
        text += fmt::format(" {}:{}:{}", p.name, p.type.index() == 0 ? "bool" : "int", p.array_size);
    return text;
}

TEST(SettingNodeRegistry, HoldsTheFortySevenTypesWithTheirPorts) {
    const std::map<std::string, std::string> expected{
        {"Not", "in:bool:-1 -> out:bool:-1"},
        {"Or", "a:bool:-1 b:bool:-1 -> out:bool:-1"},
        {"Equal", "a:bool:-1 b:bool:-1 -> out:bool:-1"},
        {"And", "a:bool:-1 b:bool:-1 -> out:bool:-1"},
        {"Copy", "in:bool:-1 -> out:bool:-1"},
        {"If", "condition:bool:-1 true_value:bool:-1 false_value:bool:-1 -> out:bool:-1"},
        {"IsStepInterpolation", "interpolation:int:-1 -> out:bool:-1"},
        {"MultipleOr", "args:bool[]:0 -> out:bool:-1"},
        {"MultipleAnd", "args:bool[]:0 -> out:bool:-1"},
        {"InIntervalInclusive", "value:int:-1 min:int:-1 max:int:-1 -> out:bool:-1"},
        {"IsInIntArray", "value:int:-1 values:int[]:0 -> out:bool:-1"},
        {"FindFirstBool", "value:bool:-1 values:bool[]:0 -> out:int:-1"},
        {"FindFirstInt", "value:int:-1 values:int[]:0 -> out:int:-1"},
        {"At", "index:int:-1 default_value:int:-1 values:int[]:0 -> out:int:-1"},
        {"IsAnyFK", "type:int:-1 -> out:bool:-1"},
        {"IsIK", "type:int:-1 -> out:bool:-1"},
        {"IsFK", "type:int:-1 -> out:bool:-1"},
        {"IsGR", "type:int:-1 -> out:bool:-1"},
        {"IsEqualTo", "target:int:-1 value:int:-1 -> out:bool:-1"},
        {"IsNotEqualTo", "target:int:-1 value:int:-1 -> out:bool:-1"},
        {"EqualInt", "first:int:-1 second:int:-1 -> out:bool:-1"},
        {"NotEqualInt", "first:int:-1 second:int:-1 -> out:bool:-1"},
        {"IsGreater", "target:int:-1 value:int:-1 -> out:bool:-1"},
        {"Greater", "first:int:-1 second:int:-1 -> out:bool:-1"},
        {"IsGreaterOrEqual", "target:int:-1 value:int:-1 -> out:bool:-1"},
        {"GreaterOrEqual", "first:int:-1 second:int:-1 -> out:bool:-1"},
        {"IsLess", "target:int:-1 value:int:-1 -> out:bool:-1"},
        {"Less", "first:int:-1 second:int:-1 -> out:bool:-1"},
        {"IsLessOrEqual", "target:int:-1 value:int:-1 -> out:bool:-1"},
        {"LessOrEqual", "first:int:-1 second:int:-1 -> out:bool:-1"},
        {"IfInt", "condition:bool:-1 true_value:int:-1 false_value:int:-1 -> out:int:-1"},
        {"Sum", "args:int[]:0 -> out:int:-1"},
        {"Subtract", "minued:int:-1 subtrahend:int:-1 -> out:int:-1"},
        {"LastTrueValueIndex", "args:bool[]:0 -> out:int:-1"},
        {"BinarySwitcher", "inverse:bool:-1 -> default_true:bool:-1 default_false:bool:-1"},
        {"DataRuleOverride", "default_value:bool:-1 return_true:bool:-1 return_false:bool:-1 -> out:bool:-1"},
        {"ActualityBasedSwitcher",
         "default_value:bool:-1 actual_for_true:bool:-1 actual_for_false:bool:-1 override_for_true:bool:-1 "
         "override_for_false:bool:-1 -> out:bool:-1"},
        {"ABSwitcherWithOverride", "b_default:bool:-1 a:bool:-1 b:bool:-1 -> a->b:bool:-1 b->a:bool:-1"},
        {"ABSwitcher", "a:bool:-1 b:bool:-1 -> a->b:bool:-1 b->a:bool:-1"},
        {"ABCDirectionSwitcher",
         "b_override:bool:-1 c_override:bool:-1 a:bool:-1 b:bool:-1 c:bool:-1 -> a->b:bool:-1 b->a:bool:-1 "
         "b->c:bool:-1 c->b:bool:-1"},
        {"ABCSwitcher",
         "b_override:bool:-1 c_override:bool:-1 a:bool:-1 b:bool:-1 c:bool:-1 -> from_a:bool:-1 from_b:bool:-1 "
         "from_c:bool:-1"},
        {"TernaryOr", "a:bool:-1 b:bool:-1 c:bool:-1 -> out:bool:-1"},
        {"NOR", "a:bool:-1 b:bool:-1 -> out:bool:-1"},
        {"NAND", "a:bool:-1 b:bool:-1 -> out:bool:-1"},
        {"TernaryNAND", "a:bool:-1 b:bool:-1 c:bool:-1 -> out:bool:-1"},
        {"TernaryNOR", "a:bool:-1 b:bool:-1 c:bool:-1 -> out:bool:-1"},
        {"AndNot", "a:bool:-1 b:bool:-1 -> out:bool:-1"},
    };
    const auto& registry = Factory::instance();
    EXPECT_EQ(&registry, &Factory::instance());
    ASSERT_EQ(registry.size(), 47u);
    ASSERT_EQ(expected.size(), 47u);
    for (const auto& [name, text] : expected) {
        ASSERT_TRUE(registry.contains(name)) << name;
        EXPECT_EQ(describe(registry.at(name).description), text) << name;
        EXPECT_NE(registry.at(name).function, nullptr);
    }
    EXPECT_FALSE(registry.contains("not"));
}

TEST(SettingNodeRegistry, AnEntryAlreadyPresentStays) {
    Factory::Map map;
    map.emplace("Not", Factory::Entry{});
    domain::setting_node::init_setting_nodes_s_edges(map);
    EXPECT_EQ(map.at("Not").function, nullptr);
    EXPECT_EQ(map.size(), 34u);
    domain::setting_node::init_setting_nodes_s_edges_composite(map);
    EXPECT_EQ(map.size(), 47u);
}

// The source S of the ABC switchers by (b_override, c_override), column a*4 + b*2 + c.
const char* const kAbcSource[2][2] = {{"ACBBAAAA", "CCBCACBC"}, {"BCBBAABA", "BCBBACBC"}};

std::vector<int> bits(const std::vector<bool>& v) {
    return {v.begin(), v.end()};
}

TEST_F(SettingCall, BoolTypesOverEveryInputCombination) {
    using F = std::function<std::vector<bool>(const std::vector<bool>&)>;
    const auto abc = [](const std::vector<bool>& x) { return kAbcSource[x[0]][x[1]][x[2] * 4 + x[3] * 2 + x[4]]; };
    const std::vector<std::tuple<std::string, int, F>> cases{
        {"Not", 1, [](auto x) { return std::vector<bool>{!x[0]}; }},
        {"Or", 2, [](auto x) { return std::vector<bool>{x[0] || x[1]}; }},
        {"Equal", 2, [](auto x) { return std::vector<bool>{x[0] == x[1]}; }},
        {"And", 2, [](auto x) { return std::vector<bool>{x[0] && x[1]}; }},
        {"Copy", 1, [](auto x) { return std::vector<bool>{x[0]}; }},
        {"If", 3, [](auto x) { return std::vector<bool>{x[0] ? x[1] : x[2]}; }},
        {"BinarySwitcher", 1,
         [](auto x) {
             return std::vector<bool>{!x[0], x[0]};
         }},
        {"DataRuleOverride", 3, [](auto x) { return std::vector<bool>{x[1] != x[2] ? x[1] : x[0]}; }},
        {"ActualityBasedSwitcher", 5,
         [](auto x) {
             return std::vector<bool>{x[3] != x[4] ? x[3] : x[1] != x[2] ? x[1] : x[0]};
         }},
        {"ABSwitcher", 2,
         [](auto x) {
             return std::vector<bool>{x[0] || !x[1], !x[0] && x[1]};
         }},
        {"ABSwitcherWithOverride", 3,
         [](auto x) {
             const bool ab = x[1] != x[2] ? x[1] : !x[0];
             return std::vector<bool>{ab, !ab};
         }},
        {"ABCSwitcher", 5,
         [&](auto x) {
             const char s = abc(x);
             return std::vector<bool>{s == 'A', s == 'B', s == 'C'};
         }},
        {"ABCDirectionSwitcher", 5,
         [&](auto x) {
             const char s = abc(x);
             return std::vector<bool>{s == 'A', s != 'A', s != 'C', s == 'C'};
         }},
        {"TernaryOr", 3, [](auto x) { return std::vector<bool>{x[0] || x[1] || x[2]}; }},
        {"NOR", 2, [](auto x) { return std::vector<bool>{!(x[0] || x[1])}; }},
        {"NAND", 2, [](auto x) { return std::vector<bool>{!(x[0] && x[1])}; }},
        {"TernaryNAND", 3, [](auto x) { return std::vector<bool>{!(x[0] && x[1] && x[2])}; }},
        {"TernaryNOR", 3, [](auto x) { return std::vector<bool>{!(x[0] || x[1] || x[2])}; }},
        {"AndNot", 2, [](auto x) { return std::vector<bool>{x[0] && !x[1]}; }},
    };
    for (const auto& [name, count, reference] : cases) {
        for (int mask = 0; mask < (1 << count); ++mask) {
            std::vector<bool> x;
            std::vector<Argument> args;
            for (int i = 0; i < count; ++i) {
                x.push_back(((mask >> (count - 1 - i)) & 1) != 0);
                args.push_back(widen(boolean(x.back())));
            }
            EXPECT_EQ(call(name, args), bits(reference(x))) << name << " mask " << mask;
        }
    }
}

TEST_F(SettingCall, IntegerAndArrayTypes) {
    const auto I = [&](int v) { return widen(integer(v)); };
    const auto B = [](bool v) { return widen(boolean(v)); };
    const auto ints = [&](std::vector<int> values) {
        Array array;
        for (int v : values) array.push_back(integer(v));
        return Argument(array);
    };
    const auto bools = [](std::vector<bool> values) {
        Array array;
        for (bool v : values) array.push_back(boolean(v));
        return Argument(array);
    };
    const std::vector<std::tuple<std::string, std::function<std::vector<Argument>()>, int>> cases{
        {"IsStepInterpolation", [&] { return std::vector{I(3)}; }, 1},
        {"IsStepInterpolation", [&] { return std::vector{I(2)}; }, 0},
        {"MultipleOr", [&] { return std::vector{bools({})}; }, 0},
        {"MultipleOr",
         [&] {
             return std::vector{bools({false, false, true})};
         },
         1},
        {"MultipleAnd", [&] { return std::vector{bools({})}; }, 1},
        {"MultipleAnd",
         [&] {
             return std::vector{bools({true, false})};
         },
         0},
        {"InIntervalInclusive",
         [&] {
             return std::vector{I(4), I(5), I(3)};
         },
         0},
        {"InIntervalInclusive",
         [&] {
             return std::vector{I(7), I(7), I(7)};
         },
         1},
        {"InIntervalInclusive",
         [&] {
             return std::vector{I(-1), I(-2), I(0)};
         },
         1},
        {"IsInIntArray",
         [&] {
             return std::vector{I(4), ints({1, 2})};
         },
         0},
        {"FindFirstBool",
         [&] {
             return std::vector{B(false), bools({true, false, false})};
         },
         1},
        {"FindFirstBool",
         [&] {
             return std::vector{B(false), bools({})};
         },
         -1},
        {"FindFirstInt",
         [&] {
             return std::vector{I(-3), ints({1, -3, -3})};
         },
         1},
        {"FindFirstInt",
         [&] {
             return std::vector{I(9), ints({1})};
         },
         -1},
        {"At",
         [&] {
             return std::vector{I(0), I(5), ints({7})};
         },
         7},
        {"At",
         [&] {
             return std::vector{I(-1), I(5), ints({7})};
         },
         5},
        {"At",
         [&] {
             return std::vector{I(1), I(5), ints({7})};
         },
         5},
        {"IsAnyFK", [&] { return std::vector{I(0)}; }, 0},
        {"IsAnyFK", [&] { return std::vector{I(1)}; }, 1},
        {"IsAnyFK", [&] { return std::vector{I(2)}; }, 1},
        {"IsIK", [&] { return std::vector{I(0)}; }, 1},
        {"IsFK", [&] { return std::vector{I(1)}; }, 1},
        {"IsFK", [&] { return std::vector{I(2)}; }, 0},
        {"IsGR", [&] { return std::vector{I(2)}; }, 1},
        {"IsEqualTo",
         [&] {
             return std::vector{I(-5), I(-5)};
         },
         1},
        {"IsNotEqualTo",
         [&] {
             return std::vector{I(-5), I(-5)};
         },
         0},
        {"EqualInt",
         [&] {
             return std::vector{I(3), I(4)};
         },
         0},
        {"NotEqualInt",
         [&] {
             return std::vector{I(3), I(4)};
         },
         1},
        {"IsGreater",
         [&] {
             return std::vector{I(3), I(5)};
         },
         1},
        {"Greater",
         [&] {
             return std::vector{I(3), I(5)};
         },
         0},
        {"IsGreater",
         [&] {
             return std::vector{I(-1), I(-128)};
         },
         0},
        {"IsGreaterOrEqual",
         [&] {
             return std::vector{I(5), I(5)};
         },
         1},
        {"GreaterOrEqual",
         [&] {
             return std::vector{I(4), I(5)};
         },
         0},
        {"IsLess",
         [&] {
             return std::vector{I(3), I(-100)};
         },
         1},
        {"Less",
         [&] {
             return std::vector{I(3), I(-100)};
         },
         0},
        {"IsLessOrEqual",
         [&] {
             return std::vector{I(3), I(4)};
         },
         0},
        {"LessOrEqual",
         [&] {
             return std::vector{I(-128), I(127)};
         },
         1},
        {"IfInt",
         [&] {
             return std::vector{B(true), I(-7), I(9)};
         },
         -7},
        {"IfInt",
         [&] {
             return std::vector{B(false), I(-7), I(9)};
         },
         9},
        {"Sum",
         [&] {
             return std::vector{ints({100, 100})};
         },
         -56},
        {"Sum", [&] { return std::vector{ints({})}; }, 0},
        {"Sum",
         [&] {
             return std::vector{ints({-128, -1, 3})};
         },
         -126},
        {"Subtract",
         [&] {
             return std::vector{I(-128), I(1)};
         },
         127},
        {"Subtract",
         [&] {
             return std::vector{I(5), I(9)};
         },
         -4},
        {"LastTrueValueIndex",
         [&] {
             return std::vector{bools({true, false})};
         },
         1},
        {"LastTrueValueIndex",
         [&] {
             return std::vector{bools({false, true})};
         },
         2},
        {"LastTrueValueIndex",
         [&] {
             return std::vector{bools({false, false})};
         },
         0},
        {"LastTrueValueIndex", [&] { return std::vector{bools({})}; }, 0},
    };
    for (const auto& [name, args, expected] : cases) {
        EXPECT_EQ(call(name, args()), std::vector<int>{expected}) << name;
    }
}

TEST_F(SettingCall, ArraysAreReadOnlyAsFarAsTheResultNeeds) {
    const Element missing = in::Static_setting_id{1000};
    const Element dataFlag = in::Data_id{1};
    EXPECT_EQ(call("MultipleOr", {Array{boolean(false), boolean(true), missing}}), std::vector<int>{1});
    EXPECT_THROW(call("MultipleOr", {Array{missing, boolean(true)}}), std::out_of_range);
    EXPECT_EQ(call("MultipleAnd", {Array{boolean(false), missing}}), std::vector<int>{0});
    EXPECT_EQ(call("IsInIntArray", {widen(integer(4)), Array{integer(1), integer(4), dataFlag}}), std::vector<int>{1});
    EXPECT_THROW(call("IsInIntArray", {widen(integer(5)), Array{integer(1), dataFlag}}), std::runtime_error);
    // Only the indexed element is read.
    EXPECT_EQ(call("At", {widen(integer(1)), widen(integer(0)), Array{dataFlag, integer(9), dataFlag}}),
              std::vector<int>{9});
    EXPECT_EQ(call("At", {widen(integer(3)), widen(integer(-2)), Array{dataFlag, dataFlag, dataFlag}}),
              std::vector<int>{-2});
    EXPECT_EQ(call("LastTrueValueIndex", {Array{missing, boolean(true)}}), std::vector<int>{2});
    // A scalar where an array is wanted, even when nothing would be read.
    EXPECT_THROW(call("Sum", {widen(integer(1))}), std::bad_variant_access);
}

TEST_F(SettingCall, EveryScalarInputIsLoadedBeforeTheOperation) {
    EXPECT_THROW(call("Or", {widen(boolean(true)), in::Data_id{7}}), std::out_of_range);
    try {
        call("Or", {widen(boolean(true)), in::Data_id{7}});
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "vector::at out of range");
    }
    EXPECT_THROW(call("DataRuleOverride", {in::Static_setting_id{99}, widen(boolean(true)), widen(boolean(false))}),
                 std::out_of_range);
    // An output id outside the temporary values.
    const auto& entry = Factory::instance().at("Copy");
    in::Setting_selector selector{{widen(boolean(true))}, {100}, entry.function, 0};
    EXPECT_THROW(
        entry.function(selector, selector.outputs, 0, topology, layout, storage, actuals, cell, false, false, false),
        std::out_of_range);
}

TEST_F(SettingCall, ACountMismatchIsRefusedWithoutTouchingTheOutputs) {
    const auto& entry = Factory::instance().at("Or");
    const std::vector<std::byte> before = temps;
    in::Setting_selector selector{{widen(boolean(true))}, {2}, entry.function, 0};
    EXPECT_THROW(
        entry.function(selector, selector.outputs, 0, topology, layout, storage, actuals, cell, false, false, false),
        std::invalid_argument);
    selector.arguments.push_back(widen(boolean(false)));
    selector.outputs = {2, 3};
    EXPECT_THROW(
        entry.function(selector, selector.outputs, 0, topology, layout, storage, actuals, cell, false, false, false),
        std::invalid_argument);
    EXPECT_EQ(temps, before);
}

std::string loaded(const std::function<int()>& load) {
    try {
        return std::to_string(load());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST_F(SettingCall, LoadingTableCellByCell) {
    cell = in::Cell{2, 2, 3, 1};
    isInterpolation = true;
    afterPhysics = false;
    isStretching = true;
    statics.push_back(std::byte{0xFF});  // rank 2
    temps[1] = std::byte{0x02};
    dynamicByte(std::byte{0x02});
    namespace sn = domain::setting_node;
    using GIT = domain::GeneralInterpolatorType;
    using IKFK = domain::LayerFrame::IKFKType;
    const std::string inc = "[setting_fn] incompatible argument(";
    const std::string arrayName = "std::vector<std::variant<domain::setting_node::is_interpolation_tag";
    struct Row {
        Argument argument;
        std::string asBool, asChar, asEnum;
    };
    const std::string tagged = "domain::setting_node::";
    const std::vector<Row> rows{
        {sn::is_interpolation_tag{}, "1", inc + tagged + "is_interpolation_tag->signed char)",
         inc + tagged + "is_interpolation_tag->domain::GeneralInterpolatorType)"},
        {sn::interpolation_type_tag{}, "1", "3", "3"},
        {sn::kinematics_type_tag{}, "1", "2", "2"},
        {sn::after_physics_tag{}, "0", inc + tagged + "after_physics_tag->signed char)",
         inc + tagged + "after_physics_tag->domain::GeneralInterpolatorType)"},
        {sn::is_key_tag{}, "1", inc + tagged + "is_key_tag->signed char)",
         inc + tagged + "is_key_tag->domain::GeneralInterpolatorType)"},
        {sn::is_stretching_tag{}, "1", inc + tagged + "is_stretching_tag->signed char)",
         inc + tagged + "is_stretching_tag->domain::GeneralInterpolatorType)"},
        {sn::is_forward_kinematics_tag{}, "1", inc + tagged + "is_forward_kinematics_tag->signed char)",
         inc + tagged + "is_forward_kinematics_tag->domain::GeneralInterpolatorType)"},
        {sn::fixation_tag{}, "1", inc + tagged + "fixation_tag->signed char)",
         inc + tagged + "fixation_tag->domain::GeneralInterpolatorType)"},
        {in::Static_setting_id{2}, "1", "-1", "255"},
        {in::Temp_setting_id{1}, "0", "2", "2"},
        {in::Dynamic_setting_id{0}, "0", "2", "2"},
        {in::Data_id{1}, "1", inc + "domain::scene::interpolation::Data_id->signed char)",
         inc + "domain::scene::interpolation::Data_id->domain::GeneralInterpolatorType)"},
    };
    const auto v = visitor();
    for (const Row& row : rows) {
        const std::string where = std::to_string(row.argument.index());
        EXPECT_EQ(loaded([&] { return int(v.load<bool>(row.argument)); }), row.asBool) << where;
        EXPECT_EQ(loaded([&] { return int(v.load<signed char>(row.argument)); }), row.asChar) << where;
        EXPECT_EQ(loaded([&] { return int(v.load<GIT>(row.argument)); }), row.asEnum) << where;
        const std::string ikfk = loaded([&] { return int(v.load<IKFK>(row.argument)); });
        if (row.asEnum.starts_with(inc)) {
            EXPECT_TRUE(ikfk.ends_with("->domain::LayerFrame::IKFKType)")) << ikfk;
        } else {
            EXPECT_EQ(ikfk, row.asEnum) << where;
        }
    }
    const Argument array = Array{};
    EXPECT_TRUE(loaded([&] { return int(v.load<bool>(array)); }).starts_with(inc + arrayName))
        << loaded([&] { return int(v.load<bool>(array)); });
    EXPECT_TRUE(loaded([&] { return int(v.load<bool>(array)); }).ends_with(">->bool)"));
    // The flag cells follow the cell and the three flags.
    for (const auto& [kinematics, forward] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}}) {
        cell.kinematics = static_cast<std::uint8_t>(kinematics);
        EXPECT_EQ(visitor().load<bool>(Argument(sn::is_forward_kinematics_tag{})), forward);
    }
    cell.fixation = 0;
    cell.interpolation = 0;
    cell.key = 0;
    EXPECT_FALSE(visitor().load<bool>(Argument(sn::fixation_tag{})));
    EXPECT_FALSE(visitor().load<bool>(Argument(sn::interpolation_type_tag{})));
    EXPECT_FALSE(visitor().load<bool>(Argument(sn::is_key_tag{})));
    // Through a whole call: an array on the scalar input of "Not".
    try {
        call("Not", {Array{}});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(inc + arrayName)) << e.what();
    }
}

TEST_F(SettingCall, ASuccessfulCallAllocatesNothing) {
    const auto& abc = Factory::instance().at("ABCSwitcher");
    const auto& multipleOr = Factory::instance().at("MultipleOr");
    in::Setting_selector abcCall{{widen(boolean(true)), widen(boolean(false)), domain::setting_node::is_key_tag{},
                                  in::Data_id{1}, in::Temp_setting_id{0}},
                                 {2, 3, 4},
                                 abc.function,
                                 0};
    in::Setting_selector orCall{{Array(16, boolean(false))}, {5}, multipleOr.function, 0};
    const long before = test_support::allocationCount();
    for (int i = 0; i < 100; ++i) {
        abc.function(abcCall, abcCall.outputs, 0, topology, layout, storage, actuals, cell, false, false, false);
        multipleOr.function(orCall, orCall.outputs, 0, topology, layout, storage, actuals, cell, false, false, false);
    }
    EXPECT_EQ(test_support::allocationCount(), before);
}

}  // namespace
