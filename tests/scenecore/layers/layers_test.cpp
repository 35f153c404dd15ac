#include "domain/scene/layers/layers.h"

#include <bit>
#include <stdexcept>

#include <gtest/gtest.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace {

using namespace domain::scene::layers;
using ObjectId = LayersContainer::ObjectId;
using Bytes = std::vector<std::byte>;

Bytes bytes(int value) {
    return {static_cast<std::byte>(value)};
}

Layer layerWithKeys(std::initializer_list<Frame> frames) {
    Layer layer;
    layer.header.id = Guid::generateGuid();
    for (Frame f : frames) {
        layer.sections[f];
    }
    return layer;
}

TEST(LayerRecordsTest, NewKeyDefaults) {
    const layer::Key key;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(key.left_weight_velocity), 0x3EAAAAAAu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(key.right_weight_velocity), 0x3EAAAAAAu);
    EXPECT_EQ(key.label, domain::LayerFrame::noLabel);
    EXPECT_NE(key.label, domain::LayerFrame::defaultLabel);
    EXPECT_EQ(layer::Interval().interpolation, domain::GeneralInterpolatorType::STEP);
    EXPECT_STREQ(InvariantException("wrong root").what(),
                 "Interpolation layers error: Invariant check failed: wrong root");
}

TEST(LayerTest, KeyQueries) {
    const Layer layer = layerWithKeys({0});
    EXPECT_EQ(layer.actualKeyPos(1000), 0u);
    EXPECT_FALSE(layer.nextKeyPos(0).has_value());
    EXPECT_EQ(layer.findSection(5), nullptr);
    EXPECT_THROW(layer.section(5), std::out_of_range);
    const Layer late = layerWithKeys({10});
    try {
        late.actualKeyPos(3);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Interpolation layers error: can't find actual pos");
    }
}

TEST(CyclesViewerTest, ActivePositionsAndFollowingInterval) {
    Layer layer = layerWithKeys({0, 10, 12, 30});
    Cycle cycle;
    cycle.first_active_frame_index = 10;
    cycle.last_active_frame_index = 14;  // length 5
    cycle.left_inactive_frame_index = 5;
    cycle.right_inactive_frame_index = 24;
    cycle.following_interval.interpolation = domain::GeneralInterpolatorType::LINEAR;
    layer.cycles.push_back(cycle);
    layer.sections[12].interval.interpolation = domain::GeneralInterpolatorType::BEZIER;
    const CyclesViewer viewer(layer);
    EXPECT_EQ(viewer.getActivePos(9), 14u);
    EXPECT_EQ(viewer.getActivePos(5), 10u);
    EXPECT_EQ(viewer.getActivePos(15), 10u);
    EXPECT_EQ(viewer.getActivePos(22), 12u);
    EXPECT_FALSE(viewer.getActivePos(25).has_value());
    EXPECT_EQ(viewer.getInterval(23).interpolation, domain::GeneralInterpolatorType::BEZIER);
    // After the cycle and before the next key outside it: the following interval.
    EXPECT_EQ(viewer.getInterval(27).interpolation, domain::GeneralInterpolatorType::LINEAR);
    CyclesEditor(layer).changeInterval(
        27, [](layer::Interval& i) { i.interpolation = domain::GeneralInterpolatorType::AI; });
    EXPECT_EQ(layer.cycles[0].following_interval.interpolation, domain::GeneralInterpolatorType::AI);
}

TEST(FolderTest, InsertAndMoveChildren) {
    const Guid a = Guid::generateGuid(), b = Guid::generateGuid(), c = Guid::generateGuid();
    auto folderOf = [&] {
        Folder f;
        f.insertChild(a, std::nullopt);
        f.insertChild(b, std::nullopt);
        return f;
    };
    Folder f = folderOf();
    f.insertChild(c, 0);
    EXPECT_EQ(f.childrenIds(), (std::vector{c, a, b}));
    f = folderOf();
    f.insertChild(c, 5);
    f.insertChild(a, 0);
    EXPECT_EQ(f.childrenIds(), (std::vector{a, b, c}));
    f.moveChild(a, 2);
    EXPECT_EQ(f.childrenIds(), (std::vector{b, a, c}));
    f.moveChild(c, 0);
    EXPECT_EQ(f.childrenIds(), (std::vector{c, b, a}));
    f.moveChild(c, std::nullopt);
    EXPECT_EQ(f.childrenIds(), (std::vector{b, a, c}));
    EXPECT_EQ(f.eraseChild(Guid::generateGuid()), 0u);
    EXPECT_THROW(f.childByPos(3), Exception);
}

TEST(LayersContainerTest, ObjectsKeepTheirSettingBytesAcrossLayers) {
    const ObjectId obj(Guid::generateGuid());
    const int rank = 4;
    auto rankOf = [&](const ObjectId&) { return rank; };
    Layer source = layerWithKeys({0, 10});
    source.sections[0].key.settingsValues[rank] = bytes(1);
    source.sections[0].interval.settingsValues[rank] = bytes(2);
    source.sections[10].key.settingsValues[rank] = bytes(3);
    source.sections[10].interval.settingsValues[rank] = bytes(4);
    Layer destination = layerWithKeys({0, 5, 10});
    const Guid sourceId = source.header.id, destinationId = destination.header.id;

    LayersContainer container;
    container.insert(std::move(source));
    container.insert(std::move(destination));
    container.insertObjId(obj, sourceId);
    EXPECT_THROW(container.insertObjId(obj, destinationId), Exception);
    EXPECT_THROW(container.changeLayerIdOfObjId(obj, Guid::generateGuid(), rankOf), Exception);
    EXPECT_EQ(container.layerIdByObjId(obj), sourceId);

    container.changeLayerIdOfObjId(obj, destinationId, rankOf);
    const Layer& moved = container.at(destinationId);
    EXPECT_EQ(moved.key(0).settingsValues.at(rank), bytes(1));
    EXPECT_EQ(moved.key(5).settingsValues.at(rank), bytes(2));
    EXPECT_EQ(moved.key(10).settingsValues.at(rank), bytes(3));
    EXPECT_EQ(moved.section(5).interval.settingsValues.at(rank), bytes(2));
    EXPECT_TRUE(container.at(sourceId).key(0).settingsValues.empty());
    EXPECT_TRUE(moved.obj_ids.contains(obj));

    container.eraseObjIds({obj}, rankOf);
    EXPECT_FALSE(container.hasObjId(obj));
    EXPECT_TRUE(container.at(destinationId).key(5).settingsValues.empty());
    EXPECT_THROW(container.eraseObjId(obj, rankOf), Exception);
    EXPECT_THROW(container.layerIdByObjId(obj), std::out_of_range);
}

TEST(UserLabelsTest, RemoveAndFind) {
    UserLabels labels;
    for (int i = 0; i < 3; ++i) {
        labels.add({Guid::generateGuid(), "l", {}});
    }
    labels.remove(7);
    EXPECT_EQ(labels.storage.size(), 3u);
    EXPECT_EQ(labels.find(Guid::generateGuid()), static_cast<std::size_t>(-1));
    EXPECT_EQ(labels.find(labels.storage[1].id), 1u);
}

// root ⊃ [folder ⊃ [first], second]
struct SmallTree : testing::Test {
    Layers layers;
    Guid folderId = Guid::generateGuid();
    Layer first = layerWithKeys({0});
    Layer second = layerWithKeys({0});

    void SetUp() override {
        layers.root_id = Guid::generateGuid();
        Folder root;
        root.header.id = layers.root_id;
        root.insertChild(folderId, std::nullopt);
        root.insertChild(second.header.id, std::nullopt);
        Folder folder;
        folder.header = {layers.root_id, folderId, "folder"};
        folder.insertChild(first.header.id, std::nullopt);
        first.header.parent = folderId;
        second.header.parent = layers.root_id;
        layers.folders.emplace(layers.root_id, root);
        layers.folders.emplace(folderId, folder);
        layers.layers.insert(first);
        layers.layers.insert(second);
    }
};

TEST_F(SmallTree, DefaultLayerIsTheFirstInDisplayOrder) {
    const Viewer viewer(layers);
    EXPECT_EQ(viewer.defaultLayerId(), first.header.id);
    EXPECT_EQ(viewer.topLayerId(second.header.id), first.header.id);
    layers.folders.at(folderId).eraseChild(first.header.id);
    EXPECT_EQ(viewer.defaultLayerId(), second.header.id);
    layers.folders.at(layers.root_id).eraseChild(second.header.id);
    EXPECT_THROW(viewer.defaultLayerId(), ViewerException);
}

TEST_F(SmallTree, ControllersMoveTheirObjectsTogether) {
    using namespace domain::scene::model;
    Topology topology;
    std::vector<ObjectId> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(ObjectId(Guid::generateGuid()));
        topology.objects().insert(ModelObject{ids.back(), "o", ""});
        layers.layers.insertObjId(ids.back(), first.header.id);
    }
    auto controller = std::make_unique<behaviour::InterpolationController>();
    controller->id = common::GenericId<Behaviour>(Guid::generateGuid());
    controller->object_ids = {ids[0], ids[1], ids[2]};
    topology.behaviours().insert(detail::BehaviourPtr(std::unique_ptr<Behaviour>(std::move(controller))));
    // The object's rank keys its setting bytes.
    layers.layers.at(first.header.id).sections[0].key.settingsValues[3] = bytes(9);
    layers.layers.at(first.header.id).sections[0].interval.settingsValues[3] = bytes(8);

    Editor(layers).moveObjIds({ids[1]}, second.header.id, topology, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layers.layers.layerIdByObjId(ids[i]), second.header.id);
    }
    EXPECT_EQ(layers.layers.layerIdByObjId(ids[3]), first.header.id);
    Editor(layers).moveObjIds({ids[3]}, second.header.id, topology, false);
    EXPECT_EQ(layers.layers.at(second.header.id).key(0).settingsValues.at(3), bytes(9));
    EXPECT_EQ(layers.layers.at(second.header.id).section(0).interval.settingsValues.at(3), bytes(8));
}

}  // namespace
