#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "editor_world.h"

namespace update_editor_test {
namespace {

// A group G of Hero's rig holding one attribute of every kind, and a sub-group P with an input
// pin that nothing feeds and that leads nowhere.
struct RuleWorld : EditorWorld {
    RuleWorld() {
        group = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("G"));
        f = group->createRegularFunction("f", "CopyFloat");
        g = group->createRegularFunction("g", "CopyFloat");
        v = group->createRegularFunction("v", "CopyVector3f");
        d = group->createRegularData("d", 1.0f, Data::Mode::Animation);
        st = group->createRegularData("st", 1.0f, Data::Mode::Static);
        tmp = group->createRegularData("tmp", 1.0f, Data::Mode::Temporary);
        nb = group->createSettingFunction("nb", "Not");
        at = group->createSettingFunction("at", "At");
        s = group->createSettingData("s", true, Setting::Mode::Static);
        sub = std::dynamic_pointer_cast<UpdateGroup>(group->createGroup("P"));
        pin = sub->addInput("pin");
        outPin = sub->addOutput("out");
        group->constantDatas()->addData("cf", 1.5f);
        group->constantSettings()->addSetting("cb", true);
        group->constantSettings()->addSetting("ci", std::int8_t{2});
        for (const auto& a : group->constantDatas()->outputs()) constants[a->name()] = a->id();
        for (const auto& a : group->constantSettings()->outputs()) constants[a->name()] = a->id();
    }

    hu::RegularFunctionAttributeId port(const std::shared_ptr<RegularFunction>& fn, const std::string& path) const {
        return {fn->funcId(), path};
    }
    hu::SettingFunctionAttributeId sport(const std::shared_ptr<SettingFunction>& fn, std::uint64_t i) const {
        return {fn->funcId(), i, 0};
    }
    hu::ExternalPropertyAttributeId ext(hu::ExternalProperty p) const {
        return {hu::ExternalPropertiesId{group->groupId().guid()}, p};
    }
    std::string check(const hu::AttributeId& a, const hu::AttributeId& b) const {
        return messageOf([&] { editor->connectionObserver().checkSides({a, b}); });
    }
    std::string connect(const std::shared_ptr<NodeAttribute>& a, const std::shared_ptr<NodeAttribute>& b) {
        return messageOf([&] { a->connect(b); });
    }

    std::shared_ptr<UpdateGroup> group, sub;
    std::shared_ptr<RegularFunction> f, g, v;
    std::shared_ptr<RegularData> d, st, tmp;
    std::shared_ptr<SettingFunction> nb, at;
    std::shared_ptr<SettingData> s;
    std::shared_ptr<InterfaceAttribute> pin, outPin;
    std::map<std::string, hu::AttributeId> constants;
};

constexpr const char* kTypeNames = "It's impossible to connect attributes with type names : {} and {}";

TEST_F(RuleWorld, EveryCellOfTheRuleTableAllowsOrRefusesWithItsText) {
    const std::vector<hu::AttributeId> sources = {
        port(f, "result"),
        hu::ActivityAttributeId{g->funcId()},
        hu::RegularDataAttributeId{d->dataId()},
        hu::ActualityAttributeId{d->dataId()},
        sport(nb, 0),
        hu::SettingDataAttributeId{s->dataId()},
        pin->groupAttributeId(),
        ext(hu::ExternalProperty::IsKey),
        constants.at("cf"),
        constants.at("cb"),
    };
    const std::vector<hu::AttributeId> destinations = {
        port(g, "in"),
        hu::ActivityAttributeId{g->funcId()},
        hu::RegularDataAttributeId{d->dataId()},
        hu::ActualityAttributeId{d->dataId()},
        sport(nb, 0),
        hu::SettingDataAttributeId{s->dataId()},
        pin->groupAttributeId(),
        ext(hu::ExternalProperty::IsKey),
        constants.at("cf"),
        constants.at("cb"),
    };
    // Cells a rule lets through for these (type-compatible, unfed, dangling) attributes.
    const std::set<std::pair<int, int>> allowed = {{0, 0}, {0, 2}, {0, 6}, {1, 6}, {2, 0}, {2, 6}, {3, 4}, {3, 6},
                                                   {4, 1}, {4, 4}, {4, 6}, {5, 4}, {5, 6}, {6, 0}, {6, 1}, {6, 2},
                                                   {6, 4}, {6, 6}, {7, 4}, {8, 0}, {8, 6}, {9, 1}, {9, 4}, {9, 6}};
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            std::string expected;
            if (i == 7 && j == 6) {
                expected =
                    "It's impossible to connect attributes :redundant connection from external properties to "
                    "interface";
            } else if (!allowed.contains({i, j})) {
                expected = fmt::format(kTypeNames, attributeKindName(i), attributeKindName(j));
            }
            EXPECT_EQ(check(sources[i], destinations[j]), expected) << "cell " << i << ", " << j;
        }
    }
    EXPECT_EQ(std::string(attributeKindName(1)), "common::GenericId<domain::scene::hyper_edge_id_tag>");
    EXPECT_EQ(std::string(attributeKindName(5)), "common::GenericId<domain::scene::model::Setting>");
}

TEST_F(RuleWorld, CheckedCellsRefuseMismatchesWithExactTexts) {
    const auto index = sport(at, 0);  // the int "index" input of At
    const auto pinInside = hu::GroupAttributeId{sub->groupId(), outPin->groupAttributeId().attribute_id};
    struct Case {
        const char* what;
        hu::AttributeId source, destination;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"function types", port(f, "result"), port(v, "in"),
         "It's impossible to connect attributes with different data types : float and Vector3f"},
        {"function into data types", port(v, "result"), hu::RegularDataAttributeId{d->dataId()},
         "It's impossible to connect attributes with different data types : Vector3f and float"},
        {"data into a missing port", hu::RegularDataAttributeId{d->dataId()}, port(g, "nope"),
         "It's impossible to connect attributes with -1"},
        {"data into port types", hu::RegularDataAttributeId{d->dataId()}, port(v, "in"),
         "It's impossible to connect attributes with different data types : float and Vector3f"},
        {"setting function types", sport(nb, 0), index,
         "It's impossible to connect attributes with different setting data types : bool and int"},
        {"setting types", hu::SettingDataAttributeId{s->dataId()}, index,
         "It's impossible to connect attributes with different setting data types : bool and int"},
        {"constant data", constants.at("cf"), port(v, "in"),
         "It's impossible to connect constant data with different regular data type : float and Vector3f"},
        {"constant setting into activity", constants.at("ci"), hu::ActivityAttributeId{g->funcId()},
         "It's impossible to connect constant setting to activity attribute with not bool setting type: int"},
        {"constant setting types", constants.at("cb"), index,
         "It's impossible to connect constant setting with different setting function attribute type : bool and int"},
        {"constant into a group output", constants.at("cf"), pinInside,
         "It's impossible to connect attributes :redundant connection from constant to interface"},
        {"pin into actuality", pin->groupAttributeId(), hu::ActualityAttributeId{d->dataId()},
         fmt::format(kTypeNames, "domain::hierarchy_update::GroupAttributeId",
                     "domain::hierarchy_update::ActualityAttributeId")},
        {"activity into a port", hu::ActivityAttributeId{g->funcId()}, port(f, "in"),
         fmt::format(kTypeNames, "common::GenericId<domain::scene::hyper_edge_id_tag>",
                     "domain::hierarchy_update::RegularFunctionAttributeId")},
        {"int constant setting into int input", constants.at("ci"), index, ""},
        {"interpolation type into an int input", ext(hu::ExternalProperty::InterpolationType), index, ""},
        {"kinematics type into an int input", ext(hu::ExternalProperty::KinematicsType), index, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.source, c.destination), c.message) << c.what;
}

// Connections that every later frame or rebuild would fail on are refused when made.
TEST_F(RuleWorld, ConnectionsThatFailLaterAreRefusedAtConnect) {
    const auto index = sport(at, 0);
    const std::string settingTypes =
        "It's impossible to connect attributes with different setting data types : {} and {}";
    struct Case {
        const char* what;
        hu::AttributeId source, destination;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"int setting function output into activity", sport(at, 0), hu::ActivityAttributeId{g->funcId()},
         fmt::format(fmt::runtime(settingTypes), "int", "bool")},
        {"actuality into an int input", hu::ActualityAttributeId{d->dataId()}, index,
         fmt::format(fmt::runtime(settingTypes), "bool", "int")},
        {"bool external property into an int input", ext(hu::ExternalProperty::IsKey), index,
         fmt::format(fmt::runtime(settingTypes), "bool", "int")},
        {"function output into Static data", port(f, "result"), hu::RegularDataAttributeId{st->dataId()},
         "It's impossible to connect attributes: a function can't write Static data st"},
        {"bool setting function output into activity", sport(nb, 0), hu::ActivityAttributeId{g->funcId()}, ""},
        {"actuality into a bool input", hu::ActualityAttributeId{d->dataId()}, sport(nb, 0), ""},
    };
    // The At output is its only output: index 0 of the outputs.
    for (const auto& c : cases) EXPECT_EQ(check(c.source, c.destination), c.message) << c.what;
    // A stored graph holding such a connection still loads and converts as before.
    editor->addConnection({sport(at, 0), hu::ActivityAttributeId{g->funcId()}});
    EXPECT_EQ(editor->update().connections.size(), 1u);
}

TEST_F(RuleWorld, TemporaryDataMayOnlyFeedTemporaryData) {
    const std::string refused =
        "It's impossible to connect Temporary data to Animation data: connections from Temporary data are only "
        "allowed into Temporary data";
    auto h = group->createRegularFunction("h", "CopyFloat");
    auto tmp2 = group->createRegularData("tmp2", 1.0f, Data::Mode::Temporary);
    ASSERT_EQ(connect(tmp->output(), h->input("in")), "");
    EXPECT_EQ(connect(h->output("result"), d->input()), refused);
    EXPECT_EQ(connect(h->output("result"), tmp2->input()), "");
    // A function that writes Animation data may not read Temporary data.
    ASSERT_EQ(connect(g->output("result"), d->input()), "");
    EXPECT_EQ(connect(tmp->output(), g->input("in")), refused);
}

TEST_F(RuleWorld, PinsAreJudgedByTheLeavesTheyReach) {
    const std::string already = "It's impossible to connect attributes :{} is already connected with another attribute";
    auto k = sub->createRegularFunction("k", "CopyFloat");
    auto kv = sub->createRegularFunction("kv", "CopyVector3f");
    // Inside P the pin feeds a float input: a Vector3f source outside is compared with it.
    ASSERT_EQ(connect(pin->otherSide(), k->input("in")), "");
    EXPECT_EQ(connect(v->output("result"), pin),
              "It's impossible to connect attributes with different data types : Vector3f and float");
    EXPECT_EQ(connect(f->output("result"), pin), "");
    // The unfed pin seen from inside already drives a float input.
    auto unfed = sub->addInput("unfed");
    ASSERT_EQ(connect(unfed->otherSide(), k->input("in")), "");
    EXPECT_EQ(connect(unfed->otherSide(), kv->input("in")),
              "It's impossible to connect attributes with different data types : float and Vector3f");
    // A dangling pin takes any one source, then refuses other kinds.
    auto dangling = sub->addInput("q");
    EXPECT_EQ(connect(d->output(), dangling), "");
    auto d2 = group->createRegularData("d2", 2.0f, Data::Mode::Animation);
    EXPECT_EQ(connect(d2->output(), dangling), fmt::format(fmt::runtime(already), "q"));
    EXPECT_EQ(connect(f->output("result"), dangling), "");
    EXPECT_EQ(connect(v->output("result"), dangling),
              "It's impossible to connect attributes with different data types : Vector3f and float");
}

TEST_F(RuleWorld, NestedPinsReachTheirLeaves) {
    auto inner = std::dynamic_pointer_cast<UpdateGroup>(sub->createGroup("Inner"));
    auto innerPin = inner->addInput("x");
    auto k = inner->createRegularFunction("k", "CopyFloat");
    ASSERT_EQ(connect(f->output("result"), pin), "");
    ASSERT_EQ(connect(pin->otherSide(), innerPin), "");
    ASSERT_EQ(connect(innerPin->otherSide(), k->input("in")), "");
    const auto sources = k->input("in")->connectedLeaves(true);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->id(), hu::AttributeId(port(f, "result")));
    EXPECT_EQ(sources[0]->direction(), Direction::Out);
    const auto sinks = f->output("result")->connectedLeaves(false);
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0]->id(), hu::AttributeId(port(k, "in")));
    // A Vector3f source is compared with the float input two groups down.
    EXPECT_EQ(connect(v->output("result"), pin),
              "It's impossible to connect attributes with different data types : Vector3f and float");
}

TEST_F(RuleWorld, DataIndexLooksThroughPins) {
    const auto& observer = editor->connectionObserver();
    EXPECT_EQ(observer.getDataIndex(hu::ActivityAttributeId{g->funcId()}), 0);
    EXPECT_EQ(observer.getDataIndex(pin->groupAttributeId()), -1);
    auto k = sub->createRegularFunction("k", "CopyFloat");
    auto kv = sub->createRegularFunction("kv", "CopyVector3f");
    ASSERT_EQ(connect(pin->otherSide(), k->input("in")), "");
    EXPECT_EQ(observer.getDataIndex(pin->groupAttributeId()), 2);
    editor->addConnection({pin->groupAttributeId(), port(kv, "in")});
    EXPECT_EQ(observer.getDataIndex(pin->groupAttributeId()), -2);
    EXPECT_NE(connect(v->output("result"), pin), "");
}

TEST_F(RuleWorld, SuppressedChecksLetEverythingThroughButCheckSides) {
    const auto& observer = editor->connectionObserver();
    observer.suppressCheck(true);
    const hu::Connection never{hu::ActivityAttributeId{g->funcId()}, port(f, "in")};
    EXPECT_NO_THROW(observer.checkConnection(never));
    EXPECT_THROW(observer.checkSides(never), std::runtime_error);
    observer.suppressCheck(false);
    EXPECT_THROW(observer.checkConnection(never), std::runtime_error);
}

TEST_F(RuleWorld, FactoryRefusesTheDirectionAKindNeverHas) {
    const AttributeFactory factory({}, editor.get());
    struct Case {
        hu::AttributeId id;
        Direction refused;
        std::string message;
        Direction fixed;
    };
    const std::vector<Case> cases = {
        {hu::ActivityAttributeId{g->funcId()}, Direction::Out,
         "It's impossible to create ActivityAttribute with Out direction", Direction::In},
        {hu::ActualityAttributeId{d->dataId()}, Direction::In,
         "It's impossible to create ActualityAttribute with In direction", Direction::Out},
        {hu::SettingDataAttributeId{s->dataId()}, Direction::In,
         "It's impossible to create SettingDataAttribute with In direction", Direction::Out},
        {ext(hu::ExternalProperty::IsKey), Direction::In,
         "It's impossible to create SystemPropertyAttribute with In direction", Direction::Out},
        {constants.at("cf"), Direction::In, "It's impossible to create ConstantDataAttribute with In direction",
         Direction::Out},
        {constants.at("cb"), Direction::In, "It's impossible to create ConstantSettingAttribute with In direction",
         Direction::Out},
    };
    for (const auto& c : cases) {
        try {
            factory.create(c.id, c.refused);
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(factory.create(c.id, Direction::Unknown)->direction(), c.fixed);
        EXPECT_EQ(factory.create(c.id, c.fixed)->direction(), c.fixed);
    }
    // Pin sides follow the list the direction selects.
    EXPECT_EQ(factory.create(pin->groupAttributeId(), Direction::In)->side(), InterfaceAttribute::Side::GroupSide);
    EXPECT_EQ(factory.create(pin->groupAttributeId(), Direction::Out)->side(), InterfaceAttribute::Side::InterfaceSide);
    EXPECT_EQ(factory.create(outPin->groupAttributeId(), Direction::Out)->side(), InterfaceAttribute::Side::GroupSide);
    EXPECT_EQ(factory.create(hu::GroupAttributeId{sub->groupId(), Guid::generateGuid()}, Direction::In)->side(),
              InterfaceAttribute::Side::InterfaceSide);
}

TEST_F(RuleWorld, AnUnfedPinIsComparedWithTheFirstLeafItDrives) {
    auto k = sub->createRegularFunction("k", "CopyFloat");
    auto atInside = sub->createSettingFunction("at", "At");
    auto notInside = sub->createSettingFunction("not", "Not");
    const hu::AttributeId activity = hu::ActivityAttributeId{k->funcId()};
    const hu::AttributeId intInput = sport(atInside, 0);
    const hu::AttributeId boolInput = sport(notInside, 0);
    const auto drives = [&](const std::string& name, const hu::AttributeId& leaf) {
        auto pin = sub->addInput(name);
        editor->addConnection({pin->groupAttributeId(), leaf});
        return pin->groupAttributeId();
    };
    struct Case {
        const char* what;
        hu::AttributeId pin, destination;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"int input, then activity", drives("a", intInput), activity,
         "It's impossible to connect attributes :a is already connected with different data type attribute : int and "
         "bool"},
        {"bool input, then activity", drives("b", boolInput), activity, ""},
        {"activity, then int input", drives("c", activity), intInput,
         "It's impossible to connect attributes : c is already connected with activity attributeand data types "
         "differ: bool int"},
        {"activity, then bool input", drives("d", activity), boolInput, ""},
        {"bool input, then int input", drives("e", boolInput), intInput,
         "It's impossible to connect attributes : e is already connected with different data type attribute : bool "
         "and int"},
        {"activity, then a function input", drives("f", activity), port(k, "in"),
         "It's impossible to connect attributes :f is already connected with another attribute"},
        {"function input, then data", drives("g", port(k, "in")), hu::RegularDataAttributeId{d->dataId()},
         "It's impossible to connect attributes :g is already connected with another attribute"},
        {"function input, then another float input", drives("h", port(k, "in")), port(g, "in"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.pin, c.destination), c.message) << c.what;
}

}  // namespace
}  // namespace update_editor_test
