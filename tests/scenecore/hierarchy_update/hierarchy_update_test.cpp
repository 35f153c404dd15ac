#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using namespace domain::hierarchy_update;
using domain::scene::model::detail::notifier_status;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

// root ⊃ object node O (root group R ⊃ data D, sub-group S ⊃ function F); F's output feeds D.
struct SmallGraph : testing::Test {
    HierarchyUpdate graph = HierarchyUpdate::withRootGroup("root");
    ObjectId object = newId<ObjectId>();
    GroupId objectRoot = newId<GroupId>();
    GroupId sub = newId<GroupId>();
    DataId data = newId<DataId>();
    HyperedgeId function = newId<HyperedgeId>();

    void SetUp() override {
        graph.newGroup("object", objectRoot);
        graph.newGroup("sub", sub);
        graph.objects.insert(Object{object, objectRoot});
        graph.setNodeToGroup(graph.root_group_id, object);
        graph.setNodeToGroup(objectRoot, data);
        graph.setNodeToGroup(objectRoot, sub);
        graph.regular_functions.insert(RegularFunction{"f", function, "Add", true, {}});
        graph.setNodeToGroup(sub, function);
        graph.addConnection({RegularFunctionAttributeId{function, "out"}, RegularDataAttributeId{data}});
    }
};

TEST_F(SmallGraph, FreshGraphHasOnlyItsRootGroup) {
    const auto fresh = HierarchyUpdate::withRootGroup("root");
    ASSERT_EQ(fresh.groups.size(), 1u);
    EXPECT_EQ(fresh.groupById(fresh.root_group_id).name, "root");
    EXPECT_TRUE(fresh.parentGroupId(fresh.root_group_id).isNull());
}

TEST_F(SmallGraph, WalksUpThroughObjectRootGroups) {
    EXPECT_EQ(graph.parentGroupId(data), objectRoot);
    EXPECT_EQ(graph.parentObjectId(data), object);
    EXPECT_EQ(graph.parentObjectId(function), object);
    // The root group of an object answers for its object node.
    EXPECT_EQ(graph.parentGroupId(objectRoot), graph.root_group_id);
    EXPECT_TRUE(graph.parentObjectId(object).isNull());
    EXPECT_EQ(graph.objectIdIfRootUpdate(objectRoot), object);
    EXPECT_FALSE(graph.objectIdIfRootUpdate(data).has_value());
    EXPECT_THROW(graph.objectById(newId<ObjectId>()), std::runtime_error);
    EXPECT_THROW(graph.setNodeToGroup(newId<GroupId>(), data), std::runtime_error);
}

TEST_F(SmallGraph, RemovingObjectsTakesTheirGroupsFunctionsAndConnections) {
    graph.removeObjects({object});
    EXPECT_EQ(graph.groups.size(), 1u);
    EXPECT_TRUE(graph.regular_functions.empty());
    EXPECT_TRUE(graph.connections.empty());
    EXPECT_TRUE(graph.objects.empty());
    EXPECT_TRUE(graph.groupById(graph.root_group_id).nodes.empty());
    EXPECT_TRUE(graph.parentGroupId(data).isNull());
}

// Functions go in one pass per container after the sweep; a group listed without a record
// still stops the sweep, and what was swept before it stays removed.
TEST_F(SmallGraph, ASweepStoppedByAMissingGroupKeepsWhatItRemoved) {
    const GroupId missing = newId<GroupId>();
    graph.modify(sub, [&](Group& g) { g.nodes.insert(NodeId(missing)); });
    EXPECT_THROW(graph.removeObjects({object}), std::runtime_error);
    EXPECT_TRUE(graph.regular_functions.empty());
    EXPECT_EQ(graph.groups.size(), 3u);
    EXPECT_EQ(graph.objects.size(), 1u);
    EXPECT_EQ(graph.connections.size(), 1u);
}

// Many objects of one parent leave it in one pass, the others keeping their order.
TEST_F(SmallGraph, RemovedObjectNodesLeaveTheirParentInOrder) {
    std::vector<ObjectId> added;
    for (int i = 0; i < 6; ++i) {
        added.push_back(newId<ObjectId>());
        const GroupId root = newId<GroupId>();
        graph.newGroup("o", root);
        graph.objects.insert(Object{added.back(), root});
        graph.setNodeToGroup(graph.root_group_id, added.back());
    }
    graph.removeObjects({added[1], added[4], object});
    std::vector<NodeId> left(graph.groupById(graph.root_group_id).nodes.get<domain::index::Sequence>().begin(),
                             graph.groupById(graph.root_group_id).nodes.get<domain::index::Sequence>().end());
    EXPECT_EQ(left, (std::vector<NodeId>{added[0], added[2], added[3], added[5]}));
    EXPECT_EQ(graph.objects.size(), 4u);
    EXPECT_EQ(graph.groups.size(), 5u);
}

TEST_F(SmallGraph, RemovingANodeKeepsItsRecord) {
    graph.removeNodeAndConnections(function, GroupId());
    EXPECT_TRUE(graph.connections.empty());
    EXPECT_EQ(graph.regular_functions.size(), 1u);
    EXPECT_TRUE(graph.parentGroupId(function).isNull());
}

TEST_F(SmallGraph, GroupEditsAreReportedAndCopiesHaveNoSubscribers) {
    std::vector<notifier_status> statuses;
    boost::signals2::scoped_connection c =
        graph.groups.signal().connect([&](const Group&, notifier_status s) { statuses.push_back(s); });
    graph.setNodeToGroup(sub, newId<DataId>());
    EXPECT_EQ(statuses, std::vector{notifier_status::modified});
    HierarchyUpdate copy(graph);
    EXPECT_EQ(copy.groups.signal().num_slots(), 0u);
    EXPECT_EQ(copy.parentObjectId(function), object);
}

TEST_F(SmallGraph, StaleCacheUntilRefreshed) {
    GroupId other = newId<GroupId>();
    {
        GroupsModifier modifier(graph, true);
        modifier.groups().insert(Group("other", other));
        modifier.modify(sub, [](Group& g) { g.nodes.clear(); });
        modifier.modify(other, [&](Group& g) { g.nodes.insert(NodeId(function)); });
        EXPECT_EQ(graph.parentGroupId(function), sub);
    }
    EXPECT_EQ(graph.parentGroupId(function), other);
}

TEST(ConnectionHashTest, DependsOnEndGuidsOnly) {
    const auto f = newId<HyperedgeId>();
    const auto d = newId<DataId>();
    const Connection a{RegularFunctionAttributeId{f, "a"}, RegularDataAttributeId{d}};
    const Connection b{RegularFunctionAttributeId{f, "b"}, RegularDataAttributeId{d}};
    EXPECT_EQ(hash_value(a), hash_value(b));
    EXPECT_FALSE(a == b);
    const auto g = newId<GroupId>();
    EXPECT_EQ(toNodeId(GroupAttributeId{g, Guid::generateGuid()}), NodeId(g));
    const auto constant = newId<DataId>();
    EXPECT_EQ(toGuid(ConstantDataAttributeId{ConstantDatasId{g.guid()}, constant}), constant.guid());
    EXPECT_EQ(toGuid(NodeId(ConstantDatasId{g.guid()})), g.guid());
}

}  // namespace
