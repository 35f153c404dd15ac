#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/model/base_editor_viewers/cluster_editor.h"
#include "domain/scene/model/base_editor_viewers/cluster_viewer.h"
#include "small_scene.h"

namespace {

using namespace model_access_test;
using Edges = std::vector<domain::scene::DataClusterEdge>;

// The small scene with four more Animation data, a to d.
struct ClusterScene : SmallScene {
    DataId a = addData(arm, "a", Data::Mode::Animation, 2);
    DataId b = addData(arm, "b", Data::Mode::Animation, 2);
    DataId c = addData(hand, "c", Data::Mode::Animation, 2);
    DataId d = addData(hand, "d", Data::Mode::Animation, 2);
    ClusterEditor editor{topology};
    ClusterViewer viewer() const { return ClusterViewer(topology.dataClusters()); }
};

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const common::ZvkException& e) {
        return e.what();
    }
    return "no exception";
}

TEST(ClusterTest, NewClustersTakeTheSmallestFreeIdAndRemovalRenumbers) {
    ClusterScene s;
    EXPECT_EQ(s.editor.addCluster({s.a, s.b}, "legs"), 0);
    EXPECT_EQ(s.editor.addCluster({s.c}, "arms"), 1);
    EXPECT_EQ(s.editor.addCluster({s.d}), 2);
    s.editor.bindClusters(0, 1);
    s.editor.bindClusters(2, 1);
    s.editor.removeCluster(0);

    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.clusterIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(viewer.clusterDataIds(0), std::vector<DataId>{s.c});
    EXPECT_EQ(viewer.clusterName(0), "arms");
    EXPECT_EQ(viewer.clusterName(1), "");
    EXPECT_EQ(viewer.clustersBindings(), (Edges{{1, 0}}));
    EXPECT_EQ(viewer.clusterByDataId(s.a), -1);
    EXPECT_EQ(viewer.clusterByDataId(s.d), 1);
}

TEST(ClusterTest, GapsAreFilledFirst) {
    ClusterScene s;
    s.editor.addDataToCluster(0, {s.a});
    s.editor.addDataToCluster(1, {s.b});
    s.editor.addDataToCluster(3, {s.c});
    EXPECT_EQ(s.editor.addCluster({s.d}), 2);
}

TEST(ClusterTest, RefusedData) {
    ClusterScene s;
    s.editor.addCluster({s.a});
    EXPECT_EQ(errorOf([&] { s.editor.addDataToCluster(0, {s.mass}); }),
              fmt::format("Data with {} id is not animation data. You can add only animation data.", s.mass));
    EXPECT_EQ(errorOf([&] {
                  s.editor.addDataToCluster(0, {s.b, s.a, s.c});
              }),
              fmt::format("Data with {} id contains in another cluster.", s.a));
    // Data before the failing one stay added, those after it are not.
    EXPECT_EQ(s.viewer().clusterDataIds(0), (std::vector<DataId>{s.a, s.b}));
    EXPECT_EQ(s.viewer().clusterByDataId(s.c), -1);
    // A refused first data leaves no name behind.
    EXPECT_THROW(s.editor.addCluster({s.speed}, "temporary"), common::ZvkException);
    EXPECT_EQ(s.viewer().clusterName(1), "");
}

TEST(ClusterTest, RemovingOneOfTwoDataKeepsTheCluster) {
    ClusterScene s;
    s.editor.addCluster({s.a, s.b}, "pair");
    s.editor.addCluster({s.c});
    s.editor.bindClusters(0, 1);
    s.editor.removeDataFromCluster(s.a);
    s.editor.removeDataFromCluster(s.mass);
    EXPECT_EQ(s.viewer().clusterName(0), "pair");
    EXPECT_EQ(s.viewer().clustersBindings(), (Edges{{0, 1}}));
    EXPECT_EQ(s.viewer().clusterDataIds(0), std::vector<DataId>{s.b});
}

TEST(ClusterTest, RemovingSeveralDataRenumbersOnce) {
    ClusterScene s;
    s.editor.addCluster({s.a}, "first");
    s.editor.addCluster({s.b, s.c}, "second");
    s.editor.addCluster({s.d}, "third");
    s.editor.bindClusters(0, 2);
    s.editor.bindClusters(1, 2);
    s.editor.removeDataFromClusters({s.a, s.b, s.mass});
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.clusterIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(viewer.clusterName(0), "second");
    EXPECT_EQ(viewer.clusterName(1), "third");
    EXPECT_EQ(viewer.clustersBindings(), (Edges{{0, 1}}));
}

TEST(ClusterTest, Bindings) {
    ClusterScene s;
    s.editor.addCluster({s.a});
    s.editor.addCluster({s.b});
    s.editor.addCluster({s.c});
    s.editor.bindClusters(2, 2);
    s.editor.bindClusters(0, 1);
    s.editor.bindClusters(0, 1);
    s.editor.bindClusters(1, 2);
    EXPECT_EQ(s.viewer().clustersBindings().size(), 3u);
    s.editor.unbindClusters(1, 0);
    EXPECT_EQ(s.viewer().clustersBindings(), (Edges{{1, 2}}));
    s.editor.unbindCluster(2);
    EXPECT_TRUE(s.viewer().clustersBindings().empty());
}

TEST(ClusterTest, EmptyNameKeepsTheName) {
    ClusterScene s;
    s.editor.addCluster({s.a}, "kept");
    s.editor.setClusterName(0, "");
    EXPECT_EQ(s.viewer().clusterName(0), "kept");
    s.editor.setClusterName(0, "renamed");
    EXPECT_EQ(s.viewer().clusterName(0), "renamed");
}

// Names and bindings of clusters without data used to be accepted, and the next
// renumbering then failed half-way, leaving every later removal failing too.
TEST(ClusterTest, NamesAndBindingsOnlyForClustersInUse) {
    ClusterScene s;
    s.editor.addCluster({s.a});
    s.editor.addCluster({s.b});
    EXPECT_EQ(errorOf([&] { s.editor.setClusterName(5, "ghost"); }), "Cluster 5 has no data");
    EXPECT_EQ(errorOf([&] { s.editor.bindClusters(0, 7); }), "Cluster 7 has no data");
    EXPECT_EQ(errorOf([&] { s.editor.bindClusters(-1, 0); }),
              "Cluster id -1 is negative; clusters are numbered from 0");
    EXPECT_EQ(errorOf([&] { s.editor.addDataToCluster(-1, {s.c}); }),
              "Cluster id -1 is negative; clusters are numbered from 0");
    EXPECT_EQ(s.editor.addCluster({}, "nothing"), 2);
    EXPECT_EQ(s.viewer().clusterName(2), "");
    s.editor.removeCluster(0);
    EXPECT_EQ(s.viewer().clusterIds(), std::vector<int>{0});
    EXPECT_EQ(s.viewer().clusterDataIds(0), std::vector<DataId>{s.b});
}

// A scene file may still carry a name or binding of a cluster without data: renumbering
// drops them instead of failing.
TEST(ClusterTest, RenumberingDropsNamesAndBindingsOfEmptyClusters) {
    ClusterScene s;
    s.editor.addCluster({s.a}, "a");
    s.editor.addCluster({s.b}, "b");
    s.editor.addCluster({s.c}, "c");
    auto& source = s.topology.dataClusters();
    source.names[9] = "ghost";
    source.edges.push_back({9, 2});
    source.edges.push_back({2, 1});
    s.editor.removeDataFromCluster(s.a);
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.clusterIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(viewer.clusterName(0), "b");
    EXPECT_EQ(viewer.clusterName(1), "c");
    EXPECT_EQ(source.names.size(), 2u);
    EXPECT_EQ(viewer.clustersBindings(), (Edges{{1, 0}}));
    s.editor.removeDataFromCluster(s.b);
    EXPECT_EQ(viewer.clusterIds(), std::vector<int>{0});
}

TEST(ClusterTest, ViewerOfNoClusters) {
    const domain::scene::DataClustersSource source;
    const ClusterViewer viewer(source);
    EXPECT_TRUE(viewer.clusterIds().empty());
    EXPECT_TRUE(viewer.clusterDataIds(0).empty());
    EXPECT_EQ(viewer.clusterName(0), "");
    EXPECT_EQ(viewer.clusterByDataId(DataId(Guid::generateGuid())), -1);
}

}  // namespace
