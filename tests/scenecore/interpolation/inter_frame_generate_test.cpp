#include "domain/scene/interpolation/inter_frame_generate.h"

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/frame_cache.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/text_of_exception.h"

namespace {

using namespace domain::scene;
using Type = domain::GeneralInterpolatorType;
using interpolation::Cell;

// One object with one Animation data of the given value type, on one layer.
struct Plan {
    model::Topology topology;
    layers::Layers layers;
    interpolation::Update update;
    interpolation::Data_cluster clusters;
    interpolation::Relax_settings relax;
    std::vector<std::byte> settings;

    explicit Plan(std::uint64_t type = 2, bool explicitLinear = false) {
        const common::GenericId<model::ModelObject> object(Guid::generateGuid());
        topology.objects().insert({object, "A", "Joint"});
        model::Data data;
        data.id = common::GenericId<model::Data>(Guid::generateGuid());
        data.objectId = object;
        data.mode = model::Data::Mode::Animation;
        data.type = type;
        data.explicitLinear = explicitLinear;
        topology.data().insert(data);
    }

    static layers::Layer layer(std::initializer_list<std::pair<int, Type>> keys) {
        layers::Layer layer;
        layer.header.id = Guid::generateGuid();
        for (const auto& [frame, type] : keys)
            layer.sections[static_cast<layers::Frame>(frame)].interval.interpolation = type;
        return layer;
    }

    interpolation::Layout layout(const layers::Layer& layer, int first, int end) const {
        interpolation::Layout out;
        out.layers.push_back(interpolation::generate_layer(layer));
        out.object_layers = {0};
        out.frames = {first, end};
        return out;
    }

    std::vector<interpolation::Frame_cache> caches(const interpolation::Layout& layout, bool quasi) const {
        std::vector<interpolation::Frame_cache> out;
        if (quasi)
            interpolation::generate_quasi_frame_cache(out, settings, layers, topology, update, layout, relax);
        else
            interpolation::generate_frame_cache(out, settings, layers, topology, update, layout, relax);
        return out;
    }

    std::vector<interpolation::Inter_frame_node> inters(const interpolation::Layout& layout) const {
        return interpolation::generate_inters(caches(layout, false), caches(layout, true), layout, topology, clusters);
    }
};

Cell cell(Type type, int key) {
    return {0, 0, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(key)};
}

TEST(FrameCaches, CellsFollowKeysIntervalsAndCycles) {
    struct Case {
        const char* name;
        layers::Layer layer;
        int end;
        std::map<int, Cell> frames;
        std::map<int, Cell> quasi;
    };
    auto cycle = Plan::layer({{0, Type::STEP}, {10, Type::LINEAR}, {15, Type::LINEAR}});
    layers::Cycle c;
    c.first_active_frame_index = 10;
    c.last_active_frame_index = 19;
    c.right_inactive_frame_index = 39;
    cycle.cycles.push_back(c);
    const std::vector<Case> cases{
        {"first key at 10",
         Plan::layer({{10, Type::STEP}}),
         12,
         {{0, cell(Type::STEP, 1)}, {1, cell(Type::STEP, 0)}, {9, cell(Type::STEP, 0)}, {10, cell(Type::STEP, 1)}},
         {{0, cell(Type::STEP, 0)}, {9, cell(Type::STEP, 0)}}},
        {"bezier then linear",
         Plan::layer({{0, Type::BEZIER}, {5, Type::LINEAR}}),
         9,
         {{0, cell(Type::BEZIER, 1)},
          {4, cell(Type::BEZIER, 0)},
          {5, cell(Type::LINEAR, 1)},
          {8, cell(Type::LINEAR, 0)}},
         {{0, cell(Type::BEZIER, 0)}, {5, cell(Type::LINEAR, 0)}}},
        {"fixed interval",
         Plan::layer({{0, Type::FIXED}, {5, Type::STEP}}),
         6,
         {{2, cell(Type::FIXED, 1)}},
         {{2, cell(Type::FIXED, 0)}}},
        {"adjacent keys",
         Plan::layer({{0, Type::STEP}, {3, Type::LINEAR}, {4, Type::STEP}}),
         5,
         {{3, cell(Type::LINEAR, 1)}},
         {{3, cell(Type::BEZIER, 0)}}},
        {"cycle repeats its pattern",
         cycle,
         40,
         {{25, cell(Type::LINEAR, 1)}, {35, cell(Type::LINEAR, 1)}, {27, cell(Type::LINEAR, 0)}},
         {{25, cell(Type::LINEAR, 0)}}},
    };
    for (const auto& c : cases) {
        Plan plan;
        const auto layout = plan.layout(c.layer, 0, c.end);
        const auto caches = plan.caches(layout, false);
        const auto quasi = plan.caches(layout, true);
        ASSERT_EQ(caches.size(), static_cast<std::size_t>(c.end)) << c.name;
        for (const auto& [f, expected] : c.frames)
            EXPECT_EQ(caches[f].cells.at(0), expected) << c.name << " frame " << f;
        for (const auto& [f, expected] : c.quasi) EXPECT_EQ(quasi[f].cells.at(0), expected) << c.name << " quasi " << f;
        EXPECT_EQ(caches[0].roots.size(), 1u);
        EXPECT_TRUE(caches[0].roots[0]);
    }
}

TEST(FrameCaches, FindDataWritersListsEachWriterOnce) {
    const auto writes = rig_engine::make_adjacent({{1, 3}, {2}, {3, 3}});
    EXPECT_EQ(interpolation::find_data_writers(3, {2, 0, 1, 2}, writes), (std::vector<int>{2, 0}));
}

TEST(InterFrameGeneration, OneJoinedNodeWrapsAroundTheLayer) {
    Plan plan;
    const auto layout = plan.layout(Plan::layer({{0, Type::BEZIER}, {10, Type::BEZIER}, {20, Type::BEZIER}}), 0, 31);
    const auto nodes = plan.inters(layout);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].first_key, 0);
    EXPECT_EQ(nodes[0].last_key, 0);
    EXPECT_EQ(nodes[0].sources, (std::vector<int>{0, 10, 20}));
    std::vector<int> targets;
    for (int f = 1; f < 31; ++f) {
        if (f % 10 != 0 || f == 30) targets.push_back(f);
    }
    EXPECT_EQ(nodes[0].targets, targets);
}

TEST(InterFrameGeneration, ALinearIntervalSplitsTheRun) {
    Plan plan;
    const auto layout = plan.layout(Plan::layer({{0, Type::BEZIER}, {10, Type::LINEAR}, {20, Type::BEZIER}}), 0, 31);
    const auto nodes = plan.inters(layout);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(std::pair(nodes[0].first_key, nodes[0].last_key), std::pair(1, 2));
    EXPECT_EQ(std::pair(nodes[1].first_key, nodes[1].last_key), std::pair(2, 1));
}

TEST(InterFrameGeneration, KindsOfDiscreteLinearAndFixedData) {
    {
        Plan plan(0);
        const auto nodes =
            plan.inters(plan.layout(Plan::layer({{0, Type::BEZIER}, {10, Type::BEZIER}, {20, Type::STEP}}), 0, 21));
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(nodes[0].left_kind, 3);
        EXPECT_EQ(nodes[0].right_kind, 3);
        EXPECT_EQ(nodes[0].left_frame, 0);
        EXPECT_EQ(nodes[0].right_frame, 20);
    }
    {
        Plan plan(2, true);
        const auto nodes =
            plan.inters(plan.layout(Plan::layer({{0, Type::BEZIER}, {10, Type::BEZIER}, {20, Type::STEP}}), 0, 21));
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(nodes[0].forced_type, static_cast<std::uint8_t>(Type::LINEAR));
        EXPECT_EQ(nodes[0].left_kind, 3);
    }
    {
        Plan plan;
        const auto nodes =
            plan.inters(plan.layout(Plan::layer({{0, Type::STEP}, {5, Type::FIXED}, {9, Type::STEP}}), 0, 10));
        const auto fixed = std::find_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.first_key == 1; });
        ASSERT_NE(fixed, nodes.end());
        EXPECT_TRUE(fixed->targets.empty());
        for (int f = 5; f <= 9; ++f)
            EXPECT_NE(std::find(fixed->sources.begin(), fixed->sources.end(), f), fixed->sources.end()) << f;
    }
}

TEST(InterFrameGeneration, CopyNodesReadThePatternFrame) {
    Plan plan;
    auto layer = Plan::layer({{0, Type::STEP}, {10, Type::LINEAR}, {15, Type::LINEAR}});
    layers::Cycle cycle;
    cycle.first_active_frame_index = 10;
    cycle.last_active_frame_index = 19;
    cycle.right_inactive_frame_index = 39;
    layer.cycles.push_back(cycle);
    const auto nodes = plan.inters(plan.layout(layer, 0, 40));
    const auto copy = std::find_if(nodes.begin(), nodes.end(),
                                   [](const auto& n) { return n.copy == 1 && n.targets == std::vector<int>{37}; });
    ASSERT_NE(copy, nodes.end());
    EXPECT_EQ(copy->sources, std::vector<int>{17});
    EXPECT_EQ(copy->first_key, -1);
    // Copy nodes sort first among a data's nodes.
    EXPECT_EQ(nodes.front().copy, 1);
}

TEST(InterFrameGeneration, EmptyPatternIsRefused) {
    Plan plan;
    auto layout = plan.layout(Plan::layer({{0, Type::STEP}, {10, Type::STEP}}), 0, 20);
    interpolation::Cycle cycle;
    cycle.start = 5;
    cycle.end = 8;
    cycle.active_first = 5;
    cycle.active_end = 5;
    layout.layers[0].cycles.push_back(cycle);
    std::vector<interpolation::Frame_cache> caches;
    EXPECT_THROW(interpolation::generate_frame_cache(caches, plan.settings, plan.layers, plan.topology, plan.update,
                                                     layout, plan.relax),
                 std::invalid_argument);
}

// A root flag that changes inside an interval refuses the plan, and the user reads which
// data through textOfException.
TEST(InterFrameGeneration, ARootChangingInsideAnIntervalIsRefused) {
    Plan plan;
    const auto layout = plan.layout(Plan::layer({{0, Type::BEZIER}, {10, Type::BEZIER}}), 0, 11);
    auto caches = plan.caches(layout, false);
    caches.at(5).roots.at(0) = false;
    try {
        interpolation::generate_inters(caches, plan.caches(layout, true), layout, plan.topology, plan.clusters);
        FAIL() << "no error";
    } catch (const interpolation::interpolation_root_is_changed& e) {
        EXPECT_EQ(e.id, 0);
        EXPECT_EQ(e.frame_no, -1);
        const auto text = domain::scene::textOfException(std::current_exception(), plan.topology);
        EXPECT_NE(text.find("interpolation root is changed: 'A."), std::string::npos) << text;
        EXPECT_NE(text.find("frame: -1"), std::string::npos) << text;
    }
}

}  // namespace
