#include "domain/scene/model/topology.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/session/session/topology_notifier_registrator.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "test_behaviours.h"

namespace {

using namespace domain::scene::model;
using detail::notifier_status;
namespace index = domain::index;
using scene_test::ObjectId;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

Data makeData(Data::Mode mode, std::size_t type, ObjectId owner = {}) {
    Data data;
    data.id = newId<common::GenericId<Data>>();
    data.objectId = owner;
    data.mode = mode;
    data.type = type;
    return data;
}

detail::BehaviourPtr makeRig(ObjectId owner, std::vector<ObjectId> links = {}) {
    auto rig = std::make_unique<scene_test::Rig>();
    rig->id = newId<common::GenericId<Behaviour>>();
    rig->objectId = owner;
    rig->links = std::move(links);
    return detail::BehaviourPtr(std::unique_ptr<Behaviour>(std::move(rig)));
}

const Behaviour& behaviourById(const Topology& topology, common::GenericId<Behaviour> id) {
    return **topology.behaviours().get<index::byId>().find(id);
}

// Statuses seen by one container's subscriber, by id text.
template <class Container, class KeyOf>
struct Seen {
    std::vector<std::pair<std::string, notifier_status>> events;
    boost::signals2::scoped_connection connection;
    Seen(Container& container, KeyOf keyOf)
        : connection(container.signal().connect([this, keyOf](const auto& element, notifier_status status) {
              events.emplace_back(common::to_string(keyOf(element)), status);
          })) {}
    std::size_t count(notifier_status status) const {
        return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.second == status; });
    }
};

TEST(TopologyTest, FreshTopologyHoldsOnlyTheRootGroup) {
    const Topology topology;
    EXPECT_TRUE(topology.data().empty());
    EXPECT_TRUE(topology.settings().empty());
    EXPECT_TRUE(topology.behaviours().empty());
    EXPECT_TRUE(topology.objects().empty());
    const auto& graph = topology.hierarchyUpdate();
    ASSERT_EQ(graph.groups.size(), 1u);
    EXPECT_EQ(graph.groupById(graph.root_group_id).name, "root");
    EXPECT_TRUE(topology.dataClusters().isEmpty());
}

TEST(TopologyTest, ObjectsShareNamesAndRanksFollowRemoval) {
    Topology topology;
    std::vector<ObjectId> ids;
    for (const char* name : {"arm", "leg", "arm"}) {
        ids.push_back(newId<ObjectId>());
        topology.objects().insert(ModelObject{ids.back(), name, ""});
    }
    EXPECT_EQ(topology.objects().get<index::byName>().count("arm"), 2u);
    topology.objects().erase(topology.objects().get<index::byId>().find(ids[0]));
    const auto& sequence = topology.objects().get<index::Sequence>();
    EXPECT_EQ(sequence[0].id, ids[1]);
    EXPECT_EQ(sequence[1].id, ids[2]);
}

TEST(TopologyTest, DataRanksByModeAndType) {
    Topology topology;
    std::vector<Data> floats;
    for (int i = 0; i < 3; ++i) {
        floats.push_back(makeData(Data::Mode::Static, 2));
        topology.data().insert(floats.back());
    }
    topology.data().insert(makeData(Data::Mode::Animation, 2));
    auto& data = topology.data();
    const auto& byId = data.get<index::byId>();
    EXPECT_EQ(data.rank<data_type_rank_tag>(*byId.find(floats[2].id)), 2u);
    data.erase(byId.find(floats[1].id));
    EXPECT_EQ(data.rank<data_type_rank_tag>(*byId.find(floats[2].id)), 1u);
    EXPECT_EQ(data.bucket<data_type_rank_tag>(std::pair{Data::Mode::Static, std::uint64_t{2}}).size(), 2u);
    EXPECT_EQ(data.bucket<data_mode_rank_tag>(Data::Mode::Animation).size(), 1u);
}

TEST(TopologyTest, CopySharesBehavioursUntilDetached) {
    Topology topology;
    const auto owner = newId<ObjectId>();
    topology.objects().insert(ModelObject{owner, "o", ""});
    auto rig = makeRig(owner, {owner});
    const auto rigId = rig->id;
    topology.behaviours().insert(rig);
    topology.data().insert(makeData(Data::Mode::Static, 1, owner));
    boost::signals2::scoped_connection watch = topology.data().signal().connect([](const Data&, notifier_status) {});

    Topology snapshot(topology);
    EXPECT_EQ(&behaviourById(snapshot, rigId), &behaviourById(topology, rigId));
    EXPECT_EQ(snapshot.data().signal().num_slots(), 0u);

    auto& behaviours = topology.behaviours();
    ASSERT_TRUE(behaviours.modify(behaviours.get<index::byId>().find(rigId), [](detail::BehaviourPtr& holder) {
        static_cast<scene_test::Rig&>(holder.detach()).label = "edited";
    }));
    EXPECT_EQ(static_cast<const scene_test::Rig&>(behaviourById(topology, rigId)).label, "edited");
    EXPECT_EQ(static_cast<const scene_test::Rig&>(behaviourById(snapshot, rigId)).label, "");
}

TEST(CowPtrTest, OnlySharedHoldersClone) {
    auto rig = makeRig(ObjectId());
    const Behaviour* original = rig.get();
    rig.detach().hidden = true;
    EXPECT_EQ(rig.get(), original);
    auto share = rig;
    share.detach();
    EXPECT_NE(share.get(), original);
    EXPECT_EQ(rig.get(), original);
    EXPECT_TRUE(share->hidden);
    EXPECT_EQ(rig.use_count(), 1);
}

TEST(TopologyTest, CopyClonesEveryBehaviourAndKeepsSubscribers) {
    Topology source;
    const auto owner = newId<ObjectId>();
    source.objects().insert(ModelObject{owner, "o", ""});
    source.behaviours().insert(makeRig(owner, {owner, owner}));
    source.data().insert(makeData(Data::Mode::Animation, 3, owner));
    source.dataClusters().names[0] = "body";

    Topology target;
    target.data().insert(makeData(Data::Mode::Static, 0));
    target.behaviours().insert(makeRig(ObjectId()));
    Seen data(target.data(), [](const Data& d) { return d.id; });
    Seen behaviours(target.behaviours(), [](const detail::BehaviourPtr& b) { return b->id; });

    target.copy(source);
    EXPECT_EQ(data.count(notifier_status::erased), 1u);
    EXPECT_EQ(data.count(notifier_status::inserted), 1u);
    EXPECT_EQ(behaviours.count(notifier_status::erased), 0u);
    EXPECT_EQ(behaviours.count(notifier_status::inserted), 1u);
    const auto& original = **source.behaviours().get<index::Sequence>().begin();
    const auto& copied = behaviourById(target, original.id);
    EXPECT_NE(&copied, &original);
    EXPECT_EQ(static_cast<const scene_test::Rig&>(copied).links, static_cast<const scene_test::Rig&>(original).links);
    EXPECT_EQ(target.dataClusters().names.at(0), "body");
    target.copy(target);
    EXPECT_EQ(target.data().size(), 1u);
}

TEST(TopologyTest, ParentIndexGroupsBasicBehaviours) {
    Topology topology;
    const auto parent = newId<ObjectId>();
    auto basic = std::make_unique<behaviour::Basic>();
    basic->id = newId<common::GenericId<Behaviour>>();
    basic->parent = parent;
    topology.behaviours().insert(detail::BehaviourPtr(std::unique_ptr<Behaviour>(std::move(basic))));
    topology.behaviours().insert(makeRig(newId<ObjectId>()));
    topology.behaviours().insert(makeRig(newId<ObjectId>()));
    const auto& byParent = topology.behaviours().get<index::byParent>();
    EXPECT_EQ(byParent.count(parent), 1u);
    EXPECT_EQ(byParent.count(ObjectId()), 2u);
    EXPECT_EQ(topology.behaviours().get<index::byType>().count(std::type_index(typeid(scene_test::Rig))), 2u);
}

TEST(TopologyTest, CancelledSessionRestoresSnapshotVisibly) {
    Topology topology;
    const auto kept = makeData(Data::Mode::Static, 2);
    topology.data().insert(kept);
    Topology snapshot(topology);
    const auto added = makeData(Data::Mode::Static, 2);
    topology.data().insert(added);
    Seen data(topology.data(), [](const Data& d) { return d.id; });

    topology = std::move(snapshot);
    EXPECT_EQ(topology.data().size(), 1u);
    EXPECT_EQ(data.count(notifier_status::erased), 2u);
    EXPECT_EQ(data.count(notifier_status::inserted), 1u);
    EXPECT_EQ(topology.data().rank<data_type_rank_tag>(*topology.data().get<index::byId>().find(kept.id)), 0u);
    EXPECT_EQ(data.connection.connected(), true);
}

TEST(TopologyTest, MoveConstructionLeavesSourceSubscribersWithErasures) {
    Topology topology;
    topology.data().insert(makeData(Data::Mode::Static, 2));
    Seen data(topology.data(), [](const Data& d) { return d.id; });
    Topology moved(std::move(topology));
    EXPECT_EQ(data.count(notifier_status::erased), 1u);
    EXPECT_EQ(moved.data().size(), 1u);
}

// Undo and redo exchange the scene's topology with the record's by move assignment, so
// both sides must come out whole: the rig graph with its node-to-group cache, the data
// clusters with their bindings and names.
TEST(TopologyTest, MoveAssignmentExchangesRigGraphCacheAndDataClusters) {
    namespace hu = domain::hierarchy_update;
    const auto fill = [](Topology& topology, const std::string& name) {
        const ObjectId object = newId<ObjectId>();
        auto& rig = topology.hierarchyUpdate();
        rig.setNodeToGroup(rig.root_group_id, hu::NodeId(object));
        rig.refreshCache();
        auto& clusters = topology.dataClusters();
        clusters.datas.insert({newId<common::GenericId<Data>>(), 0});
        clusters.datas.insert({newId<common::GenericId<Data>>(), 1});
        clusters.edges.push_back({0, 1});
        clusters.names = {{0, name + " first"}, {1, name + " second"}};
    };
    const auto print = [](const Topology& topology) {
        std::vector<std::string> lines;
        for (const auto& [node, group] : topology.hierarchyUpdate().parentGroupIds) {
            lines.push_back(to_string(hu::toGuid(node)) + ">" + common::to_string(group));
        }
        std::sort(lines.begin(), lines.end());
        const auto& clusters = topology.dataClusters();
        for (const auto& d : clusters.datas) lines.push_back(common::to_string(d.dataId) + std::to_string(d.clusterId));
        for (const auto& e : clusters.edges) lines.push_back(std::to_string(e.first) + "-" + std::to_string(e.second));
        std::map<int, std::string> names(clusters.names.begin(), clusters.names.end());
        for (const auto& [id, name] : names) lines.push_back(name);
        lines.push_back(common::to_string(topology.hierarchyUpdate().root_group_id));
        return lines;
    };
    Topology scene;
    Topology record;
    fill(scene, "scene");
    fill(record, "record");
    const auto sceneBefore = print(scene);
    const auto recordBefore = print(record);
    ASSERT_EQ(sceneBefore.size(), 7u);

    scene = std::move(record);  // undo
    EXPECT_EQ(print(scene), recordBefore);
    EXPECT_EQ(print(record), sceneBefore);
    scene = std::move(record);  // redo
    EXPECT_EQ(print(scene), sceneBefore);
    EXPECT_EQ(print(record), recordBefore);
}

TEST(RegistratorTest, MergesStatusesPerRecord) {
    Topology topology;
    domain::scene::events::Modify_topology changes;
    Topology_notifier_registrator registrator(topology, changes);
    auto& data = topology.data();
    const auto inserted = makeData(Data::Mode::Static, 1);
    const auto dropped = makeData(Data::Mode::Static, 1);
    data.insert(inserted);
    data.modify(data.get<index::byId>().find(inserted.id), [](Data& d) { d.name = "x"; });
    data.insert(dropped);
    data.erase(data.get<index::byId>().find(dropped.id));
    EXPECT_EQ(changes.datas.at(inserted.id), notifier_status::inserted);
    EXPECT_FALSE(changes.datas.contains(dropped.id));
    EXPECT_EQ(registrator.changes_count, 4u);

    // Erased and inserted again within one session counts as modified.
    const auto owner = newId<ObjectId>();
    topology.objects().insert(ModelObject{owner, "o", ""});
    Topology snapshot(topology);
    domain::scene::events::Modify_topology later;
    Topology_notifier_registrator second(topology, later);
    topology = std::move(snapshot);
    EXPECT_EQ(later.model_objects.at(owner), notifier_status::modified);
    EXPECT_EQ(later.datas.at(inserted.id), notifier_status::modified);

    // The rig graph reports too.
    const auto group = newId<domain::hierarchy_update::GroupId>();
    topology.hierarchyUpdate().newGroup("g", group);
    EXPECT_EQ(later.hierarchy_update.groups.at(group), notifier_status::inserted);
    // Inserting a record twice is an internal error of the session.
    auto& objects = topology.objects();
    objects.erase(objects.get<index::byId>().find(owner));
    later.model_objects[owner] = notifier_status::inserted;
    EXPECT_THROW(objects.insert(ModelObject{owner, "o", ""}), std::runtime_error);
}

TEST(StorageTest, PrototypesFollowTheBuckets) {
    Topology topology;
    topology.data().insert(makeData(Data::Mode::Static, 2));
    topology.data().insert(makeData(Data::Mode::Static, 2));
    topology.data().insert(makeData(Data::Mode::Static, 3));
    topology.data().insert(makeData(Data::Mode::Temporary, 8));
    topology.data().insert(makeData(Data::Mode::Temporary, 0));
    const auto statics = statics_prototype(topology);
    EXPECT_EQ(std::get<2>(statics).size(), 2u);
    EXPECT_EQ(std::get<3>(statics).size(), 1u);
    EXPECT_TRUE(std::get<0>(statics).empty());
    EXPECT_TRUE(std::get<8>(statics).empty());

    auto frame = temporary_frame_prototype(topology);
    std::get<8>(frame)[0] = Eigen::Quaternionf(0, 1, 0, 0);
    std::get<0>(frame)[0] = true;
    std::get<5>(frame).resize(4);
    reset_temporary_frame(topology, frame);
    EXPECT_TRUE(std::get<8>(frame)[0].coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));
    EXPECT_FALSE(std::get<0>(frame)[0]);
    EXPECT_TRUE(std::get<5>(frame).empty());

    // Shaping keeps existing values and drops the tail.
    auto grown = statics;
    std::get<2>(grown)[1] = 7.f;
    std::get<2>(grown).push_back(9.f);
    shape_storage(topology, Data::Mode::Static, grown);
    EXPECT_EQ(std::get<2>(grown), (std::vector<float>{0.f, 7.f}));
}

TEST(StorageTest, ViewsSourcesAndSinksNameTheMissingMode) {
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    Data_value_storage storage;
    EXPECT_EQ(message([] { Data_value_view().get(); }), "Data storage not available");
    const Data_value_source source{Data_value_view(storage), Data_value_view(storage), {}};
    EXPECT_EQ(&source.at(Data::Mode::Animation), &storage);
    EXPECT_EQ(message([&] { source.at(Data::Mode::Temporary); }), "Data source for mode 'temporary' not available");
    EXPECT_EQ(message([&] { source.at(static_cast<Data::Mode>(3)); }), "Data source for mode '3' not defined");
    const Data_value_sink sink{&storage, nullptr, nullptr};
    EXPECT_EQ(message([&] { sink.at(Data::Mode::Animation); }), "Data sink for mode 'animation' not available");
    EXPECT_EQ(message([&] { sink.at(static_cast<Data::Mode>(7)); }), "Data sink for mode '7' not defined");
}

}  // namespace
