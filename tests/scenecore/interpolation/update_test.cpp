#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/setting_values.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "update_fixture.h"

namespace update_test {
namespace {

using interpolation::Update;
using Node = rig_engine::not_a_dag::Node;

class UpdateTest : public UpdateFixture, public ::testing::Test {
protected:
    void SetUp() override { g_ran.clear(); }
    void run(const Update& update, int stage, std::unordered_set<DataId> actual = {}) {
        update.update(topology, statics, frame, actual, staticValues, 0, layers, {}, false, stage);
    }
};

TEST_F(UpdateTest, EmptyDescriptionGivesEmptyGraphsAndDoesNothing) {
    const Update update = generate();
    EXPECT_TRUE(update.data_graph.functions.empty());
    EXPECT_TRUE(update.temporary_data_graph.functions.empty());
    EXPECT_TRUE(update.setting_graph.selectors.empty());
    EXPECT_EQ(update.settings.size(), 2u);
    const auto before = model::values<float>(frame);
    run(update, 3);
    EXPECT_EQ(model::values<float>(frame), before);
}

TEST_F(UpdateTest, RigEvaluatesWritersBeforeReaders) {
    setValue(a[0], 2.f);
    edge({a[1], a[0]}, {a[2]});
    edge({a[0]}, {a[1]});
    const Update update = generate();
    const auto active = select(update, 0);
    EXPECT_EQ(active, (std::vector<int>{0, 1}));
    update.apply_rig(active, statics, frame);
    EXPECT_EQ(g_ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(value(a[1]), 3.f);
    EXPECT_EQ(value(a[2]), 6.f);
}

TEST_F(UpdateTest, IndependentFunctionsRunInReverseOrder) {
    edge({}, {a[1]});
    edge({}, {a[2]});
    edge({}, {a[3]});
    const Update update = generate();
    update.apply_rig({0, 1, 2}, statics, frame);
    EXPECT_EQ(g_ran, (std::vector<int>{3, 2, 1}));
}

TEST_F(UpdateTest, LeafRemovesItsFunctionsWhenBitZeroIsClear) {
    edge({}, {a[1]});
    const auto switched = edge({}, {a[2]});
    leaf(staticSetting, {switched});
    const Update update = generate();
    struct Case {
        std::byte value;
        std::vector<int> active;
    };
    for (const Case& c :
         {Case{std::byte{0}, {0}}, Case{std::byte{1}, {0, 1}}, Case{std::byte{2}, {0}}, Case{std::byte{3}, {0, 1}}}) {
        staticValues = {c.value};
        EXPECT_EQ(select(update, 0), c.active) << std::to_integer<int>(c.value);
    }
}

TEST_F(UpdateTest, TwoWritersFailOnlyWhenBothAreActive) {
    edge({a[0]}, {a[1]});
    const auto second = edge({a[2]}, {a[1]});
    leaf(staticSetting, {second});
    const Update update = generate();
    staticValues = {std::byte{0}};
    EXPECT_NO_THROW(update.apply_rig(select(update, 0), statics, frame));
    staticValues = {std::byte{1}};
    g_ran.clear();
    try {
        update.apply_rig(select(update, 0), statics, frame);
        FAIL() << "no error";
    } catch (const interpolation::rig_multi_write& e) {
        EXPECT_EQ(e.data, 1);
        EXPECT_EQ(e.writers, (std::vector<int>{0, 1}));
        EXPECT_EQ(e.mode, model::Data::Mode::Animation);
    }
    EXPECT_TRUE(g_ran.empty());
}

TEST_F(UpdateTest, CycleFailsOnlyWhileItsFunctionsAreActive) {
    edge({a[1]}, {a[2]});
    const auto back = edge({a[2]}, {a[1]});
    leaf(staticSetting, {back});
    const Update update = generate();
    staticValues = {std::byte{0}};
    EXPECT_NO_THROW(update.apply_rig(select(update, 0), statics, frame));
    staticValues = {std::byte{1}};
    try {
        update.apply_rig(select(update, 0), statics, frame);
        FAIL() << "no error";
    } catch (const rig_engine::not_a_dag& e) {
        const auto* rig = dynamic_cast<const interpolation::rig_not_a_dag*>(&e);
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->mode, model::Data::Mode::Animation);
        EXPECT_STREQ(e.what(), "The graph must be a DAG.");
        const rig_engine::not_a_dag::Cycle expected{{0, Node{rig_engine::not_a_dag::Data_node{2}}},
                                                    {0, Node{rig_engine::not_a_dag::Rig_edge{1}}},
                                                    {0, Node{rig_engine::not_a_dag::Data_node{1}}},
                                                    {0, Node{rig_engine::not_a_dag::Rig_edge{0}}},
                                                    {0, Node{rig_engine::not_a_dag::Data_node{2}}}};
        EXPECT_EQ(e.cycle, expected);
    }
}

TEST_F(UpdateTest, StagesStopAfterTheirPass) {
    edge({a[0]}, {a[1]});
    const Update update = generate();
    struct Case {
        int stage;
        std::size_t passes;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        g_ran.clear();
        run(update, c.stage, {a[0]});
        EXPECT_EQ(g_ran.size(), c.passes) << c.stage;
        g_ran.clear();
        update.update2(topology, statics, frame, {}, staticValues, 0, layers, interpolation::Relax_settings{}, false,
                       c.stage);
        EXPECT_EQ(g_ran.size(), c.passes) << c.stage;
    }
}

TEST_F(UpdateTest, UnknownActualDataIsRefused) {
    const Update update = generate();
    const DataId stray(Guid::generateGuid());
    try {
        run(update, 1, {stray});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "id not found: " + to_string(stray));
    }
}

TEST_F(UpdateTest, TemporaryFunctionReadsTheFrameAndWritesTemporaryOnly) {
    setValue(a[0], 4.f);
    edge({a[0]}, {t});
    const Update update = generate();
    EXPECT_TRUE(update.regular_ids.empty());
    ASSERT_EQ(update.temporary_ids.size(), 1u);
    // The Animation input makes no node of the temporary graph.
    ASSERT_EQ(update.temporary_data_graph.reads.size(), 1u);
    EXPECT_TRUE(update.temporary_data_graph.reads[0].empty());
    const auto before = model::values<float>(frame);
    update.compute_temporary(topology, layers, staticValues, 0, statics, frame, temporary);
    EXPECT_EQ(model::values<float>(temporary)[0], 5.f);
    EXPECT_EQ(model::values<float>(frame), before);
}

// The relaxation reads a frame length that is Temporary data from the values the temporary
// graph computes for the frame, not from the Animation data with the same slot number.
TEST_F(UpdateTest, RelaxationReadsTemporaryDataComputedForTheFrame) {
    setValue(a[0], 4.f);
    edge({a[0]}, {t});
    const auto vector = [&](const std::string& name) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = name;
        data.mode = model::Data::Mode::Animation;
        data.type = model::data_value_index<Eigen::Vector3f>();
        topology.data().insert(data);
        return data.id;
    };
    const auto behaviour = [&](auto b) {
        b->id = common::GenericId<model::Behaviour>(Guid::generateGuid());
        topology.behaviours().insert(model::detail::cow_ptr<model::Behaviour>(b));
        return b;
    };
    std::vector<std::shared_ptr<model::behaviour::RelaxationPoint>> points;
    for (int i = 0; i < 3; ++i) {
        auto p = behaviour(std::make_shared<model::behaviour::RelaxationPoint>());
        p->global_position = vector("p" + std::to_string(i));
        p->cached_global_position = vector("c" + std::to_string(i));
        points.push_back(p);
    }
    auto f = behaviour(std::make_shared<model::behaviour::TriangleRelaxationFrame>());
    f->main_point = points[0]->id;
    f->direction_point = points[1]->id;
    f->additional_point = points[2]->id;
    f->main_direction_length = t;
    f->main_additional_length = s;
    const Update update = generate();
    frame = model::animation_frame_prototype(topology);
    setValue(a[0], 4.f);
    const auto position = [&](const DataId& id) -> Eigen::Vector3f& {
        return model::values<Eigen::Vector3f>(frame)[model::access::type_rank::get(id, topology)];
    };
    position(points[1]->global_position) = Eigen::Vector3f(0.f, 0.f, 1.f);
    update.update2(topology, statics, frame, {}, staticValues, 0, layers, interpolation::Relax_settings{}, false, 2);
    EXPECT_TRUE(position(points[1]->global_position).isApprox(Eigen::Vector3f(0.f, 0.f, 5.f)))
        << position(points[1]->global_position);
    EXPECT_EQ(value(a[0]), 4.f);
}

struct RefusalCase {
    std::string name;
    std::function<void(UpdateFixture&)> build;
    std::string message;
};

class UpdateRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UpdateRefusal, NamesTheFault) {
    UpdateFixture fixture;
    GetParam().build(fixture);
    try {
        fixture.generate();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

const SettingId kX(Guid::generateGuid()), kY(Guid::generateGuid()), kZ(Guid::generateGuid());
const EdgeId kF(Guid::generateGuid());
const domain::hierarchy_update::SettingFunctionId kG(Guid::generateGuid());

INSTANTIATE_TEST_SUITE_P(
    UpdateGeneration, UpdateRefusal,
    ::testing::Values(
        RefusalCase{"TemporaryInputWritingAnimation", [](UpdateFixture& f) { f.edge({f.t}, {f.a[0]}); },
                    "temporary graph node writes to non-Temporary data: data \"a0\" written by \"sum\""},
        RefusalCase{"WritingStatic", [](UpdateFixture& f) { f.edge({f.a[0]}, {f.s}); },
                    "data graph node writes to Static data: data \"s\" written by \"sum\""},
        RefusalCase{"TwoSettingWriters",
                    [](UpdateFixture& f) {
                        f.settingEdge(f.staticSetting, {kX});
                        f.settingEdge(f.staticSetting, {kY});
                        f.settingEdge(f.staticSetting, {kX});
                    },
                    "rig_selector_multi_write(2)"},
        RefusalCase{"SettingCycle",
                    [](UpdateFixture& f) {
                        f.settingEdge(kY, {kX});
                        f.settingEdge(kX, {kY});
                    },
                    "rig_selector_not_a_dag"},
        RefusalCase{
            "UnknownRigNode",
            [](UpdateFixture& f) {
                f.description.hypergraph_edges.push_back({kF, "missing", ports({f.a[0]}), ports({f.a[1]}), "f"});
            },
            "unknown rig node type 'missing' of function " + fmt::format("{}", kF)},
        RefusalCase{"UnknownSettingNode",
                    [](UpdateFixture& f) {
                        f.description.setting_edges.push_back({"missing", {f.staticSetting}, {kX}, kG});
                    },
                    "unknown setting node type 'missing' of function " + fmt::format("{}", kG)}),
    [](const auto& info) { return info.param.name; });

// A stored rig graph naming an unregistered node type failed generation with the bare
// "unordered_map::at: key not found"; the refusal stays and names the type and the function.
TEST(UpdateGeneration, StoredFunctionOfUnknownTypeIsRefusedByTypeAndId) {
    const EdgeId rig(Guid::generateGuid());
    const Guid setting = Guid::generateGuid();
    const std::vector<std::pair<std::function<void(domain::hierarchy_update::HierarchyUpdate&)>, std::string>> cases{
        {[&](auto& graph) {
             graph.regular_functions.insert({"Aim", rig, "aim", true, {}});
         },
         "unknown rig node type 'aim' of function " + fmt::format("{}", rig)},
        {[&](auto& graph) {
             graph.setting_functions.insert({setting, "Switch", "switch", {}, {}, {}, true, {}});
         },
         "unknown setting node type 'switch' of function " + fmt::format("{}", setting)},
    };
    for (const auto& [store, message] : cases) {
        UpdateFixture fixture;
        store(fixture.topology.hierarchyUpdate());
        fixture.topology.hierarchyUpdate().refreshCache();
        try {
            interpolation::generate_update(fixture.topology, {});
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST_F(UpdateTest, SettingFunctionsRunAfterTheWritersTheyRead) {
    settingEdge(kZ, {kX});
    settingEdge(staticSetting, {kY});
    settingEdge(staticSetting, {kZ});
    const Update update = generate();
    ASSERT_EQ(update.setting_graph.selectors.size(), 3u);
    std::vector<std::vector<int>> outputs;
    for (const auto& selector : update.setting_graph.selectors) outputs.push_back(selector.outputs);
    EXPECT_EQ(outputs, (std::vector<std::vector<int>>{{2}, {1}, {0}}));
}

TEST_F(UpdateTest, DynamicSettingReadsTheKeyAtTheKeyAndTheIntervalAfter) {
    const auto switched = edge({}, {a[1]});
    settingEdge(dynamicSetting, {kX});  // X = not dynamic
    leaf(kX, {switched});
    const Update update = generate();
    EXPECT_EQ(select(update, 10), (std::vector<int>{}));
    EXPECT_EQ(select(update, 11), (std::vector<int>{0}));

    const auto layout = interpolation::generate_layout(layers, topology);
    for (const auto& [at, expected] : std::vector<std::pair<int, int>>{{10, 1}, {11, 0}, {5, 1}}) {
        const auto cut = interpolation::generate_cut(at, layout);
        std::vector<std::byte> temp;
        const interpolation::Setting_storage storage{at, &layers, &staticValues, &temp, &cut};
        EXPECT_EQ(std::to_integer<int>(interpolation::load_dynamic_setting_value(0, 0, storage, layout)), expected)
            << at;
        EXPECT_EQ(
            interpolation::load_setting_value(update.settings.at(staticSetting), storage, update.settings, layout),
            staticValues[0]);
    }
}

TEST_F(UpdateTest, PreparedArgumentsKeepTheirOrderAndKinds) {
    const Update update = generate();
    const domain::setting_node::Setting_argument array =
        std::vector<domain::setting_node::Setting_argument_element>{dynamicSetting, a[2], staticSetting};
    const auto prepared = interpolation::prepare_setting_arg(array, update.settings, topology);
    const std::vector<interpolation::Prepared_setting_element> expected{
        interpolation::Dynamic_setting_id{0}, interpolation::Data_id{2}, interpolation::Static_setting_id{0}};
    EXPECT_EQ(std::get<std::vector<interpolation::Prepared_setting_element>>(prepared), expected);
    try {
        interpolation::prepare_setting_arg(kX, update.settings, topology);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "id not found: " + to_string(kX));
    }
}

}  // namespace
}  // namespace update_test
