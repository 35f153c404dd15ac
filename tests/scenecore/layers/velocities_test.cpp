#include <functional>
#include <map>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "domain/scene/layers/special.h"
#include "domain/scene/model/access/ranks.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;

constexpr std::uint64_t kVector3 = 3;

// Object p on layer P (keys 0 and 10), q on layer Q (keys 0 and 5), r on no layer; one
// Animation data each.
struct Velocities : World {
    Guid P, Q;
    ObjectId p, q, r;
    DataId dp, dq, dr;
    Velocities() {
        P = addLayer(layers.root_id, {0, 10});
        Q = addLayer(layers.root_id, {0, 5});
        p = addObject("p");
        q = addObject("q");
        r = addObject("r");
        dp = addData(p, model::Data::Mode::Animation, kVector3);
        dq = addData(q, model::Data::Mode::Animation, kVector3);
        dr = addData(r, model::Data::Mode::Animation, kVector3);
        layers.layers.insertObjId(p, P);
        layers.layers.insertObjId(q, Q);
    }
    void set(const Guid& layerId, Frame frame, const DataId& data, float left) {
        layer(layerId).sections.at(frame).key.velocities[data] = {left, left + 0.5f};
    }
    // The left velocity of data at the key, or none.
    std::optional<float> at(const Guid& layerId, Frame frame, const DataId& data) {
        const auto& table = layer(layerId).key(frame).velocities;
        auto found = table.find(data);
        if (found == table.end()) return std::nullopt;
        return std::get<float>(found->second.first);
    }
    int rankOf(const DataId& data) const { return static_cast<int>(model::access::mode_rank::get(data, topology)); }
};

using Collected = std::map<std::pair<int, int>, float>;
Collected leftValues(const special::VelocitiesForInterpolator& result) {
    Collected out;
    for (const auto& [where, value] : result) out[where] = std::get<float>(value.first);
    return out;
}

TEST(KeyVelocities, PlacementOnTheLayerThatHoldsTheObject) {
    const struct {
        const char* name;
        std::function<void(Velocities&)> setUp;
        // Where the velocity of the case ends up: (layer, frame, data, left), or none.
        std::function<void(Velocities&)> check;
    } cases[] = {
        {"own layer: stays", [](Velocities& v) { v.set(v.P, 10, v.dp, 1); },
         [](Velocities& v) { EXPECT_EQ(v.at(v.P, 10, v.dp), 1.0f); }},
        {"data no longer in the topology: dropped",
         [](Velocities& v) { v.set(v.P, 0, DataId(Guid::generateGuid()), 1); },
         [](Velocities& v) { EXPECT_TRUE(v.layer(v.P).key(0).velocities.empty()); }},
        {"object's layer has no key at the frame: dropped", [](Velocities& v) { v.set(v.P, 10, v.dq, 1); },
         [](Velocities& v) { EXPECT_FALSE(v.at(v.P, 10, v.dq)); }},
        {"object on no layer: dropped", [](Velocities& v) { v.set(v.P, 0, v.dr, 1); },
         [](Velocities& v) { EXPECT_FALSE(v.at(v.P, 0, v.dr)); }},
        {"object's layer has a key at the frame: moved there", [](Velocities& v) { v.set(v.P, 0, v.dq, 2); },
         [](Velocities& v) {
             EXPECT_FALSE(v.at(v.P, 0, v.dq));
             EXPECT_EQ(v.at(v.Q, 0, v.dq), 2.0f);
         }},
        {"the target key already has the data: the moved one is dropped",
         [](Velocities& v) {
             v.set(v.P, 0, v.dq, 2);
             v.set(v.Q, 0, v.dq, 3);
         },
         [](Velocities& v) {
             EXPECT_FALSE(v.at(v.P, 0, v.dq));
             EXPECT_EQ(v.at(v.Q, 0, v.dq), 3.0f);
         }},
        {"two layers send the same data: one arrives",
         [](Velocities& v) {
             const Guid third = v.addLayer(v.layers.root_id, {0});
             v.set(v.P, 0, v.dq, 2);
             v.set(third, 0, v.dq, 2);
         },
         [](Velocities& v) {
             EXPECT_EQ(v.at(v.Q, 0, v.dq), 2.0f);
             EXPECT_EQ(v.layer(v.Q).key(0).velocities.size(), 1u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Velocities world;
        c.setUp(world);
        const Layers before = world.layers;
        const auto read = special::collect_velocities_for_interpolator(world.layers, world.topology);
        // Reading alone changes nothing.
        for (const auto& [id, layer] : before.layers.layerById) {
            for (const auto& [frame, section] : layer.sections) {
                EXPECT_EQ(world.layer(id).key(frame).velocities.size(), section.key.velocities.size());
            }
        }
        const auto made = special::make_velocities_for_interpolator(world.layers, world.topology);
        c.check(world);
        EXPECT_EQ(leftValues(read), leftValues(made));
        // Placement is settled: a second run changes nothing and gathers the same.
        EXPECT_EQ(leftValues(special::make_velocities_for_interpolator(world.layers, world.topology)),
                  leftValues(made));
    }
}

TEST(KeyVelocities, GatheredByAnimationRankAndFrame) {
    Velocities world;
    world.set(world.P, 0, world.dp, 1);
    world.set(world.P, 10, world.dp, 2);
    world.set(world.Q, 5, world.dq, 3);
    world.set(world.P, 10, world.dq, 4);  // dropped: Q has no key at 10
    const auto made = special::make_velocities_for_interpolator(world.layers, world.topology);
    const Collected expected{
        {{world.rankOf(world.dp), 0}, 1.0f}, {{world.rankOf(world.dp), 10}, 2.0f}, {{world.rankOf(world.dq), 5}, 3.0f}};
    EXPECT_EQ(leftValues(made), expected);
    EXPECT_EQ(std::get<float>(made.at({world.rankOf(world.dq), 5}).second), 3.5f);
}

}  // namespace
