#include <Eigen/Core>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/cluster_viewer.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/value_equality.h"
#include "scenecore/support/editor_scene.h"

namespace {
using namespace scene_test;
using Impl = BehaviourEditorBaseImpl;
namespace access = domain::scene::model::access;

// Counts modified and erased reports of the behaviour container.
struct Reports {
    explicit Reports(Topology& topology) {
        connection = topology.behaviours().signal().connect([this](const auto&, auto status) {
            if (status == domain::scene::model::detail::notifier_status::modified) ++modified;
            if (status == domain::scene::model::detail::notifier_status::erased) ++erased;
        });
    }
    int modified = 0;
    int erased = 0;
    boost::signals2::scoped_connection connection;
};

struct BehaviourDeletionTest : ::testing::Test {
    EditorScene scene;
    DataId a, b, c;

    void SetUp() override {
        auto data = scene.dataEditor();
        a = data.addData(scene.arm, "a", Data::Mode::Static, Eigen::Vector3f(1, 0, 0), newId<DataId>()).id;
        b = data.addData(scene.arm, "b", Data::Mode::Static, Eigen::Vector3f(0, 1, 0), newId<DataId>()).id;
        c = data.addData(scene.arm, "c", Data::Mode::Static, Eigen::Vector3f(0, 0, 1), newId<DataId>()).id;
        Impl::editBehaviour(scene.topology, scene.gauge, [&](Behaviour* behaviour) {
            auto& probe = static_cast<Gauge&>(*behaviour);
            probe.points = {a, b, c, b};
            probe.gain = scene.mass;
            probe.base = scene.handBasic;
            probe.target = scene.hand;
            probe.targets = {scene.hand, scene.arm};
            probe.switches = {scene.locked};
            probe.anchor = scene.hand.guid();
        });
    }
    std::vector<DataId> points() const {
        std::vector<DataId> result;
        for (const auto& id : scene.gaugeRef().points) result.push_back(id);
        return result;
    }
};

TEST_F(BehaviourDeletionTest, PlainRangeLosesEveryCopyAndSingleIdsBecomeNull) {
    Reports reports(scene.topology);
    Impl::deleteFromBehaviours(scene.topology, {}, {}, {b, scene.mass}, {});
    EXPECT_EQ(points(), (std::vector<DataId>{a, c}));
    EXPECT_TRUE(DataId(scene.gaugeRef().gain).isNull());
    EXPECT_EQ(reports.modified, 1);
}

TEST_F(BehaviourDeletionTest, FieldModeRangeKeepsPositions) {
    ASSERT_TRUE(Impl::defineBehaviourFields(scene.topology, scene.gauge, "points", {"x", "y", "z", "w"}));
    Impl::deleteFromBehaviours(scene.topology, {}, {}, {b}, {});
    EXPECT_EQ(points(), (std::vector<DataId>{a, DataId(), c, DataId()}));
}

TEST_F(BehaviourDeletionTest, DeletingABehaviourClearsItsReferencesAndKeepsSnapshots) {
    const Topology snapshot(scene.topology);
    Reports reports(scene.topology);
    Impl::deleteBehaviour(scene.topology, scene.handBasic);
    EXPECT_EQ(reports.erased, 1);
    EXPECT_EQ(reports.modified, 1);  // only the probe named it
    EXPECT_TRUE(BehaviourId(scene.gaugeRef().base).isNull());
    const auto& old = static_cast<const Gauge&>(**snapshot.behaviours().get<domain::index::byId>().find(scene.gauge));
    EXPECT_EQ(BehaviourId(old.base), scene.handBasic);
    EXPECT_EQ(snapshot.behaviours().size(), scene.topology.behaviours().size() + 1);
}

TEST_F(BehaviourDeletionTest, NothingToDoReportsNothing) {
    Reports reports(scene.topology);
    scene.behaviourEditor().deleteBehaviour(newId<BehaviourId>());
    scene.behaviourEditor().deleteFromBehaviours({}, {}, {}, {});
    Impl::deleteFromBehaviours(scene.topology, {}, {}, {newId<DataId>()}, {});
    EXPECT_EQ(reports.modified + reports.erased, 0);
}

TEST_F(BehaviourDeletionTest, DeletingAnObjectsBehavioursClearsReferencesToItAndItsRecords) {
    const auto assetBefore = scene.gaugeRef().asset;
    Impl::deleteBehaviours(scene.topology, {scene.hand});
    EXPECT_EQ(scene.topology.behaviours().get<domain::index::byObjectId>().count(scene.hand), 0u);
    const Gauge& probe = scene.gaugeRef();
    EXPECT_TRUE(probe.target.isNull());
    EXPECT_EQ(std::vector<ObjectId>(probe.targets.begin(), probe.targets.end()), std::vector<ObjectId>{scene.arm});
    EXPECT_TRUE(BehaviourId(probe.base).isNull());
    // Plain Guids and assets are never touched; the object's data stay for the data editor.
    EXPECT_EQ(probe.anchor, scene.hand.guid());
    EXPECT_EQ(probe.asset, assetBefore);
    // Removing arm's behaviours clears references to arm's settings too.
    scene.behaviourEditor().deleteBehaviours({scene.arm});
    EXPECT_EQ(scene.topology.behaviours().get<domain::index::byObjectId>().count(scene.arm), 0u);
}

TEST(DataDeletionTest, MiddleStaticDataLeavesNeighboursReadable) {
    EditorScene scene;
    auto data = scene.dataEditor();
    const DataId x = data.addData(scene.bare, "x", Data::Mode::Static, 7.0f, newId<DataId>()).id;
    const DataId y = data.addData(scene.bare, "y", Data::Mode::Static, 8.0f, newId<DataId>()).id;
    const DataId z = data.addData(scene.bare, "z", Data::Mode::Static, 9.0f, newId<DataId>()).id;
    Impl::editBehaviour(scene.topology, scene.gauge, [&](Behaviour* b) { static_cast<Gauge&>(*b).raw = y; });
    data.deleteData(y, false);
    EXPECT_EQ(scene.gaugeRef().raw, y);  // left dangling on request
    EXPECT_EQ(std::get<float>(domain::scene::model::access::data_value::get(x, scene.topology, scene.statics)), 7.0f);
    EXPECT_EQ(std::get<float>(domain::scene::model::access::data_value::get(z, scene.topology, scene.statics)), 9.0f);
    EXPECT_THROW(data.deleteData(y, true), common::ZvkException);
    data.deleteData(z, true);
    EXPECT_EQ(std::get<float>(domain::scene::model::access::data_value::get(x, scene.topology, scene.statics)), 7.0f);
}

TEST(DataDeletionTest, StaticSettingInTheMiddleShiftsLaterBytes) {
    EditorScene scene;
    using DImpl = DataEditorBaseImpl;
    const SettingId first = DImpl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers, scene.bare, "s1",
                                              std::int8_t{5}, Setting::Mode::Static, newId<SettingId>())
                                .id;
    const SettingId second = DImpl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers, scene.bare, "s2",
                                               std::int8_t{6}, Setting::Mode::Static, newId<SettingId>())
                                 .id;
    const auto before = scene.settingsBuffer.size();
    scene.dataEditor().deleteSetting(first, true);
    EXPECT_EQ(scene.settingsBuffer.size(), before - 1);
    EXPECT_EQ(std::get<std::int8_t>(
                  domain::scene::model::access::setting_value::get(second, scene.topology, scene.settingsBuffer)),
              6);
    DataEditor layerless(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, nullptr, nullptr);
    try {
        layerless.deleteSettingsForObjects({scene.bare});
        FAIL();
    } catch (const common::ZvkException& error) {
        EXPECT_STREQ(error.what(), "DataEditor has to comprise layers");
    }
}

TEST(DataDeletionTest, InterleavedDataOfTwoObjectsLeaveTheThirdsInOrderOnEveryFrame) {
    EditorScene scene;
    auto data = scene.dataEditor();
    const ObjectId owners[] = {scene.addObject("p"), scene.addObject("q"), scene.addObject("r")};
    std::vector<std::pair<DataId, std::size_t>> kept;  // data of r and its owner slot
    DataId clustered;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t o = 0; o < 3; ++o) {
            const float base = float(round * 10 + o);
            const DataId f = data.addData(owners[o], "f", Data::Mode::Animation, base, newId<DataId>()).id;
            const DataId v =
                data.addData(owners[o], "v", Data::Mode::Animation, Eigen::Vector3f(base, 0, 0), newId<DataId>()).id;
            const DataId s = data.addData(owners[o], "s", Data::Mode::Static, base, newId<DataId>()).id;
            for (std::uint64_t frame = 0; frame < scene.frames.size(); ++frame) {
                data.setDataValue(f, frame, base + float(frame) * 100);
            }
            if (o == 0 && round == 0) clustered = f;
            if (o == 2) {
                kept.emplace_back(f, 0);
                kept.emplace_back(v, 1);
                kept.emplace_back(s, 2);
            }
        }
    }
    std::vector<std::vector<Data::Value>> before;
    const auto readAll = [&] {
        std::vector<std::vector<Data::Value>> values;
        for (const auto& [id, slot] : kept) {
            std::vector<Data::Value> row;
            if (slot == 2) {
                row.push_back(access::data_value::get(id, scene.topology, scene.statics));
            } else {
                for (const auto& frame : scene.frames)
                    row.push_back(access::data_value::get(id, scene.topology, frame));
            }
            values.push_back(row);
        }
        return values;
    };
    before = readAll();
    data.getClusterEditor().addCluster({clustered}, "only");
    const auto floatsBefore = values<float>(scene.frames[0]).size();

    int erased = 0;
    const boost::signals2::scoped_connection counting = scene.topology.data().signal().connect(
        [&](const Data&, auto status) { erased += status == domain::scene::model::detail::notifier_status::erased; });
    data.deleteDataForObjects({owners[0], owners[1]});
    EXPECT_EQ(erased, 24);

    EXPECT_EQ(values<float>(scene.frames[0]).size(), floatsBefore - 8);
    const auto after = readAll();
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i].size(), after[i].size());
        for (std::size_t f = 0; f < before[i].size(); ++f) EXPECT_TRUE(dataEqual(before[i][f], after[i][f]));
    }
    // The cluster lost its only data and went.
    EXPECT_TRUE(domain::scene::model::ClusterViewer(scene.topology.dataClusters()).clusterIds().empty());
}

TEST(BulkEraseTest, SelectedElementsGoOnceEachAndTheRestKeepTheirOrder) {
    EditorScene scene;
    // Behaviours report after erasing, objects before: both forms report every element once.
    std::vector<BehaviourId> before;
    for (const auto& holder : scene.topology.behaviours().get<domain::index::Sequence>()) before.push_back(holder->id);
    Reports reports(scene.topology);
    const auto erased = scene.topology.behaviours().eraseIf<domain::index::Sequence>(
        [&](const detail::BehaviourPtr& holder) { return holder->id == scene.handBasic; });
    EXPECT_EQ(erased, 1u);
    EXPECT_EQ(reports.erased, 1);
    std::vector<BehaviourId> after;
    for (const auto& holder : scene.topology.behaviours().get<domain::index::Sequence>()) after.push_back(holder->id);
    before.erase(std::find(before.begin(), before.end(), scene.handBasic));
    EXPECT_EQ(after, before);

    int objectsErased = 0;
    const boost::signals2::scoped_connection counting = scene.topology.objects().signal().connect(
        [&](const ModelObject&, auto status) { objectsErased += status == detail::notifier_status::erased; });
    scene.topology.objects().eraseIf<domain::index::Sequence>(
        [&](const ModelObject& object) { return object.id != scene.hand; });
    EXPECT_EQ(objectsErased, 2);
    EXPECT_EQ(domain::scene::model::access::type_rank::get(scene.hand, scene.topology), 0u);
    EXPECT_EQ(scene.topology.objects().eraseIf<domain::index::Sequence>([](const ModelObject&) { return false; }), 0u);
}

}  // namespace
