#include "domain/scene/merge/merge_layers.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/merge/ranked_data_helper.h"
#include "scenecore/merge/model_world.h"

namespace merge_test {
namespace {

using Mode = model::Data::Mode;

std::vector<std::string> names(const layers::Layers& tree, const std::vector<Guid>& ids) {
    std::vector<std::string> result;
    for (const Guid& id : ids) result.push_back(layers::Viewer(tree).header(id).name);
    return result;
}

// Source tree: root -> A (layer with a byte table), B (folder) -> C (layer).
struct SourceTree {
    SourceTree() {
        layers::Editor editor(tree);
        const Guid root = editor.createFolder("source root", Guid(), false);
        a = editor.createLayer("A", root);
        b = editor.createFolder("B", root, false);
        c = editor.createLayer("C", b);
        auto& layer = tree.layers.at(a);
        layer.sections[0].key.settingsValues[3] = {std::byte{1}};
        layer.sections[0].interval.settingsValues[3] = {std::byte{1}};
    }
    layers::Layers tree;
    Guid a, b, c;
};

TEST(MergeLayers, AppendsTheSourceTopItemsToTheTargetRootInOrder) {
    layers::Layers target;
    layers::Editor(target).setDefault();
    const auto before = layers::Folder(target.folders.at(target.root_id)).childrenIds();
    SourceTree source;

    domain::scene::mergeLayers(target, source.tree);

    const auto children = target.folders.at(target.root_id).childrenIds();
    ASSERT_EQ(children.size(), before.size() + 2);
    EXPECT_EQ(names(target, {children.end() - 2, children.end()}), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(target.folders.at(source.b).childrenIds(), std::vector<Guid>{source.c});
    EXPECT_EQ(target.layers.at(source.c).header.parent, source.b);
    EXPECT_EQ(target.layers.at(source.a).header.parent, target.root_id);
    EXPECT_TRUE(target.layers.at(source.a).sections.at(0).key.settingsValues.empty());
    EXPECT_TRUE(target.layers.at(source.a).sections.at(0).interval.settingsValues.empty());
}

// A folder of the same id used to replace the target's, unlinking its children.
TEST(MergeLayers, RefusesAFolderTheTargetHoldsBeforeChangingAnything) {
    SourceTree source;
    layers::Layers target;
    layers::Editor(target).setDefault();
    layers::Folder clash;
    clash.header.id = source.b;
    clash.header.parent = target.root_id;
    clash.header.name = "mine";
    target.folders.emplace(source.b, clash);
    target.folders.at(target.root_id).insertChild(source.b, std::nullopt);
    const auto children = target.folders.at(target.root_id).childrenIds();
    const auto layerCount = target.layers.layerById.size();

    try {
        domain::scene::mergeLayers(target, source.tree);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), fmt::format("mergeLayers: folder {} already exists", source.b));
    }
    EXPECT_EQ(target.folders.at(target.root_id).childrenIds(), children);
    EXPECT_EQ(target.folders.at(source.b).header.name, "mine");
    EXPECT_EQ(target.layers.layerById.size(), layerCount);
}

struct ClusterCase {
    std::vector<int> target;
    std::vector<int> source;
    std::vector<int> renumbered;
};

class MergeClusters : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(MergeClusters, RenumbersOntoTheLowestFreeIds) {
    const ClusterCase& c = GetParam();
    model::Topology target;
    for (const int id : c.target) target.dataClusters().datas.insert({fresh<DataId>(), id});
    target.dataClusters().names.emplace(c.target.empty() ? 99 : c.target.front(), "kept");
    model::Topology source;
    std::vector<DataId> sourceData;
    for (const int id : c.source) {
        sourceData.push_back(fresh<DataId>());
        source.dataClusters().datas.insert({sourceData.back(), id});
        source.dataClusters().names.emplace(id, fmt::format("name {}", id));
    }
    source.dataClusters().edges.push_back({c.source.front(), c.source.back()});

    domain::scene::model::mergeClusters(target, source);

    const auto& entries = target.dataClusters().datas.get<domain::scene::DataClustersSource::byDataId>();
    for (std::size_t i = 0; i < c.source.size(); ++i) {
        EXPECT_EQ(entries.find(sourceData[i])->clusterId, c.renumbered[i]) << i;
        EXPECT_EQ(target.dataClusters().names.at(c.renumbered[i]), fmt::format("name {}", c.source[i]));
    }
    EXPECT_EQ(target.dataClusters().edges.back(),
              (domain::scene::DataClusterEdge{c.renumbered.front(), c.renumbered.back()}));
    if (!c.target.empty()) {
        EXPECT_EQ(target.dataClusters().names.at(c.target.front()), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MergeClusters,
                         ::testing::Values(ClusterCase{{0, 1, 3, 4, 7}, {10, 11, 12, 13, 14, 15}, {2, 5, 6, 8, 9, 10}},
                                           ClusterCase{{3, 5}, {0, 1}, {0, 1}}, ClusterCase{{}, {4, 9}, {0, 1}},
                                           ClusterCase{{0, 1, 2}, {0, 2}, {3, 4}}));

TEST(MergeClusters, SourceWithoutEntriesLeavesTheTargetUnchanged) {
    model::Topology target;
    target.dataClusters().datas.insert({fresh<DataId>(), 0});
    model::Topology source;
    source.dataClusters().names.emplace(0, "loose");
    source.dataClusters().edges.push_back({0, 1});
    domain::scene::model::mergeClusters(target, source);
    EXPECT_TRUE(target.dataClusters().names.empty());
    EXPECT_TRUE(target.dataClusters().edges.empty());
    EXPECT_EQ(target.dataClusters().datas.size(), 1u);
}

TEST(MergeClusters, ADanglingEdgeThrowsBeforeTheTargetChanges) {
    model::Topology target;
    model::Topology source;
    source.dataClusters().datas.insert({fresh<DataId>(), 0});
    source.dataClusters().edges.push_back({0, 5});
    EXPECT_THROW(domain::scene::model::mergeClusters(target, source), std::out_of_range);
    EXPECT_TRUE(target.dataClusters().datas.empty());
}

TEST(RankedDataHelper, AnswersRanksPerMode) {
    ModelWorld world(1);
    const auto object = world.addObject("o");
    const auto a = world.data().addData(object, "a", Mode::Static, 1.f, fresh<DataId>()).id;
    const auto b = world.data().addData(object, "b", Mode::Animation, 1.f, fresh<DataId>()).id;
    const auto c = world.data().addData(object, "c", Mode::Static, 1, fresh<DataId>()).id;
    const domain::scene::RankedDataHelper statics(world.topology, Mode::Static, false);
    EXPECT_EQ(statics.bucketSize(), 2u);
    EXPECT_EQ(statics.getModeRank(c), 1u);
    EXPECT_EQ(statics.findModeRank(a), std::make_pair(std::size_t{0}, true));
    EXPECT_EQ(statics.findModeRank(fresh<DataId>()), std::make_pair(std::size_t{0}, false));
    EXPECT_EQ(domain::scene::RankedDataHelper(world.topology, Mode::Animation, true).getModeRank(b), 0u);
    EXPECT_EQ(domain::scene::RankedDataHelper(world.topology, Mode::Temporary, false).bucketSize(), 0u);
}

// A paste puts its objects on a layer before the model merge inserts them.
TEST(MoveObjIds, AcceptsObjectsTheTopologyLacksYet) {
    ModelWorld world(1);
    const ObjectId pasted = fresh<ObjectId>();
    layers::Editor(world.layersTree).moveObjIds({pasted}, world.layerId, world.topology, false);
    EXPECT_EQ(world.layersTree.layers.layerIdByObjId(pasted), world.layerId);
    EXPECT_TRUE(world.layersTree.layers.at(world.layerId).obj_ids.contains(pasted));
    layers::Editor(world.layersTree).moveObjIds({fresh<ObjectId>()}, world.layerId, world.topology, true);
}

}  // namespace
}  // namespace merge_test
