#include "domain/scene/merge/merge_model.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/value_equality.h"
#include "scenecore/merge/model_world.h"

namespace merge_test {
namespace {

using model::Data;
using Mode = model::Data::Mode;

void merge(ModelWorld& target, const ModelWorld& source, const hu::GroupId& sourceGroup = {},
           const hu::GroupId& targetGroup = {}) {
    domain::scene::merge_model(target.topology, target.statics, target.frames, target.settings, target.layersTree,
                               source.topology, source.statics, source.frames, source.settings, source.layersTree,
                               sourceGroup, targetGroup);
}

// Puts the source's objects on the target's layer, as a paste does before merging.
void placeObjects(ModelWorld& target, const ModelWorld& source) {
    for (const auto& object : source.topology.objects().get<domain::index::Sequence>()) {
        if (!target.layersTree.layers.hasObjId(object.id)) {
            target.layersTree.layers.insertObjId(object.id, target.layerId);
        }
    }
}

float floatAt(const ModelWorld& world, const DataId& id, std::size_t frame) {
    return std::get<float>(model::access::data_value::get(id, world.topology, world.frames.at(frame)));
}

struct ConstantCase {
    const char* what;
    std::string name;
    Data::Value value;
    bool shared;
};

class MergeModelConstants : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(MergeModelConstants, SharesEqualConstantsAndRenamesClashingOnes) {
    const ConstantCase& c = GetParam();
    ModelWorld target(1);
    const auto kept = target.data().addConstantData("k", 1.5f, fresh<DataId>()).id;
    const auto owner = target.addObject("owner");
    const auto sink = target.data().addData(owner, "sink", Mode::Static, 0.f, fresh<DataId>()).id;

    ModelWorld source(1);
    const auto constant = source.data().addConstantData(c.name, c.value, fresh<DataId>()).id;
    const auto sourceRoot = source.topology.hierarchyUpdate().root_group_id;
    source.topology.hierarchyUpdate().addConnection(
        {hu::ConstantDataAttributeId{hu::ConstantDatasId{sourceRoot.guid()}, constant},
         hu::RegularDataAttributeId{sink}});
    const std::size_t before = target.topology.data().size();

    merge(target, source);

    const auto targetRoot = target.topology.hierarchyUpdate().root_group_id;
    const DataId expected = c.shared ? kept : constant;
    const hu::Connection rewired{hu::ConstantDataAttributeId{hu::ConstantDatasId{targetRoot.guid()}, expected},
                                 hu::RegularDataAttributeId{sink}};
    const auto& connections = target.topology.hierarchyUpdate().connections.get<domain::index::byConnection>();
    EXPECT_NE(connections.find(rewired), connections.end()) << c.what;
    if (c.shared) {
        EXPECT_EQ(target.topology.data().size(), before) << c.what;
        return;
    }
    EXPECT_EQ(target.topology.data().size(), before + 1) << c.what;
    const Data& copy = model::access::data::get(constant, target.topology);
    const std::string expectedName = c.name == "k" ? "k" + to_string(constant.guid()) : c.name;
    EXPECT_EQ(copy.name, expectedName) << c.what;
    EXPECT_TRUE(model::dataEqual(model::access::data_value::get(constant, target.topology, target.statics), c.value))
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, MergeModelConstants,
                         ::testing::Values(ConstantCase{"same name and value", "k", 1.5f, true},
                                           ConstantCase{"same name, other value", "k", 2.5f, false},
                                           ConstantCase{"same name, other type", "k", 1, false},
                                           ConstantCase{"other name", "j", 1.5f, false}));

struct FramesCase {
    std::size_t sourceFrames;
    std::size_t targetFrames;
};

class MergeModelFrames : public ::testing::TestWithParam<FramesCase> {};

// Short sides are padded: the target with copies of its last frame, the source by reading
// its last frame again.
TEST_P(MergeModelFrames, PadsTheShorterSideWithItsLastFrame) {
    const auto [sourceFrames, targetFrames] = GetParam();
    ModelWorld target(targetFrames);
    const auto own = target.addObject("own");
    const auto t = target.data().addData(own, "t", Mode::Animation, 0.f, fresh<DataId>()).id;
    for (std::size_t n = 0; n < targetFrames; ++n) target.data().setDataValue(t, n, static_cast<float>(n));

    ModelWorld source(sourceFrames);
    const auto object = source.addObject("pasted");
    const auto v = source.data().addData(object, "v", Mode::Animation, 0.f, fresh<DataId>()).id;
    for (std::size_t n = 0; n < sourceFrames; ++n) source.data().setDataValue(v, n, 100.f + static_cast<float>(n));
    placeObjects(target, source);

    merge(target, source);

    const std::size_t frames = std::max(sourceFrames, targetFrames);
    ASSERT_EQ(target.frames.size(), frames);
    for (std::size_t n = 0; n < frames; ++n) {
        EXPECT_EQ(floatAt(target, t, n), static_cast<float>(std::min(n, targetFrames - 1))) << n;
        EXPECT_EQ(floatAt(target, v, n), 100.f + static_cast<float>(std::min(n, sourceFrames - 1))) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MergeModelFrames,
                         ::testing::Values(FramesCase{10, 4}, FramesCase{4, 10}, FramesCase{3, 3}));

TEST(MergeModel, FramelessTargetStartsFromEmptyFrames) {
    ModelWorld target(0);
    const auto kept = target.data().addConstantData("k", 1.5f, fresh<DataId>()).id;
    ModelWorld source(3);
    const auto object = source.addObject("pasted");
    const auto v = source.data().addData(object, "v", Mode::Animation, 0.f, fresh<DataId>()).id;
    for (std::size_t n = 0; n < 3; ++n) source.data().setDataValue(v, n, 7.f * static_cast<float>(n));
    placeObjects(target, source);

    merge(target, source);

    ASSERT_EQ(target.frames.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(floatAt(target, v, n), 7.f * static_cast<float>(n));
    EXPECT_EQ(std::get<float>(model::access::data_value::get(kept, target.topology, target.statics)), 1.5f);
}

// A target section after the source's last key reads the source's setting at that key.
TEST(MergeModel, AnimationSettingsAfterTheSourcesLastKeyTakeItsValue) {
    ModelWorld target(1, {0, 50});
    ModelWorld source(1, {0, 30});
    const auto object = source.addObject("pasted");
    const auto flag = source.addAnimationSetting(object, "flag", false);
    model::access::setting_value::set(flag, 30, source.topology, source.layersTree.layers, true);
    const auto bytes = source.addStaticSetting(object, "level", 7);
    placeObjects(target, source);

    merge(target, source);

    const auto& layers = target.layersTree.layers;
    EXPECT_EQ(std::get<bool>(model::access::setting_value::get(flag, 0, target.topology, layers)), false);
    EXPECT_EQ(std::get<bool>(model::access::setting_value::get(flag, 50, target.topology, layers)), true);
    EXPECT_EQ(std::get<std::int8_t>(model::access::setting_value::get(bytes, target.topology, target.settings)), 7);
}

struct ClashCase {
    const char* what;
    std::function<Guid(ModelWorld& target, ModelWorld& source)> clash;
};

class MergeModelRefusesKnownIds : public ::testing::TestWithParam<ClashCase> {};

// A source id the target already holds used to be skipped while its setting byte and values
// were still copied, shifting the target's bytes.
TEST_P(MergeModelRefusesKnownIds, BeforeChangingAnything) {
    ModelWorld target(2);
    const auto mine = target.addObject("mine");
    target.data().addData(mine, "d", Mode::Animation, 1.f, fresh<DataId>());
    target.addStaticSetting(mine, "s", 3);
    ModelWorld source(4);
    const Guid clashing = GetParam().clash(target, source);
    placeObjects(target, source);
    const auto objects = target.topology.objects().size();
    const auto data = target.topology.data().size();
    const auto settings = target.settings;
    const auto groups = target.topology.hierarchyUpdate().groups.size();

    try {
        merge(target, source);
        FAIL() << GetParam().what << ": no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), fmt::format("merge_model: id {} is already in the target", clashing));
    }
    EXPECT_EQ(target.topology.objects().size(), objects);
    EXPECT_EQ(target.topology.data().size(), data);
    EXPECT_EQ(target.settings, settings);
    EXPECT_EQ(target.frames.size(), 2u);
    EXPECT_EQ(target.topology.hierarchyUpdate().groups.size(), groups);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeModelRefusesKnownIds,
    ::testing::Values(ClashCase{"object",
                                [](ModelWorld& target, ModelWorld& source) {
                                    const auto id = target.topology.objects().get<domain::index::Sequence>().front().id;
                                    source.topology.objects().insert({id, "again", "Object"});
                                    source.layersTree.layers.insertObjId(id, source.layerId);
                                    return id.guid();
                                }},
                      ClashCase{"setting",
                                [](ModelWorld& target, ModelWorld& source) {
                                    const auto object = source.addObject("pasted");
                                    source.addStaticSetting(object, "first", 5);
                                    const auto& existing =
                                        *target.topology.settings().get<domain::index::byId>().begin();
                                    model::Setting copy = existing;
                                    copy.objectId = object;
                                    source.topology.settings().insert(copy);
                                    source.settings.push_back(std::byte{9});
                                    return existing.id.guid();
                                }},
                      ClashCase{"group", [](ModelWorld& target, ModelWorld& source) {
                                    const hu::GroupId id = fresh<hu::GroupId>();
                                    target.topology.hierarchyUpdate().newGroup("mine", id);
                                    source.topology.hierarchyUpdate().newGroup("theirs", id);
                                    return id.guid();
                                }}));

TEST(MergeModel, RootNodesJoinTheTargetRoot) {
    ModelWorld target(1);
    ModelWorld source(1);
    const auto object = source.addObject("pasted");
    auto& rig = source.topology.hierarchyUpdate();
    const auto group = fresh<hu::GroupId>();
    rig.newGroup("inner", group);
    rig.setNodeToGroup(rig.root_group_id, group);
    rig.setNodeToGroup(rig.root_group_id, object);
    placeObjects(target, source);

    merge(target, source);

    const auto& into = target.topology.hierarchyUpdate();
    const auto& rootNodes = into.groupById(into.root_group_id).nodes;
    EXPECT_EQ(rootNodes.size(), 2u);
    EXPECT_EQ(into.parentGroupId(group), into.root_group_id);
    EXPECT_EQ(into.parentGroupId(object), into.root_group_id);
    const auto& groups = into.groups.get<domain::index::byId>();
    EXPECT_EQ(groups.find(rig.root_group_id), groups.end());
}

TEST(MergeModel, NamedSourceGroupPoursIntoTheNamedTargetGroup) {
    ModelWorld target(1);
    const auto targetGroup = fresh<hu::GroupId>();
    auto& into = target.topology.hierarchyUpdate();
    into.newGroup("target", targetGroup);
    into.setNodeToGroup(into.root_group_id, targetGroup);
    const auto owner = target.addObject("owner");
    const auto sink = target.data().addData(owner, "sink", Mode::Static, false, fresh<DataId>()).id;

    ModelWorld source(1);
    auto& rig = source.topology.hierarchyUpdate();
    const auto sourceGroup = fresh<hu::GroupId>();
    const auto inner = fresh<hu::GroupId>();
    rig.newGroup("piece", sourceGroup);
    rig.newGroup("inner", inner);
    rig.setNodeToGroup(rig.root_group_id, sourceGroup);
    rig.setNodeToGroup(sourceGroup, inner);
    rig.addConnection(
        {hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{sourceGroup.guid()}, hu::ExternalProperty::IsKey},
         hu::RegularDataAttributeId{sink}});

    merge(target, source, sourceGroup, targetGroup);

    const auto& groups = into.groups.get<domain::index::byId>();
    EXPECT_EQ(groups.find(sourceGroup), groups.end());
    EXPECT_EQ(into.parentGroupId(inner), targetGroup);
    const hu::Connection moved{
        hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{targetGroup.guid()}, hu::ExternalProperty::IsKey},
        hu::RegularDataAttributeId{sink}};
    const auto& connections = into.connections.get<domain::index::byConnection>();
    EXPECT_NE(connections.find(moved), connections.end());
}

}  // namespace
}  // namespace merge_test
