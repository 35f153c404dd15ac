#include "domain/scene/layers/cycle_offset.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/center_of_mass.h"
#include "domain/scene/model/behaviours/custom_transform_data.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/joint_extra_attributes.h"
#include "domain/scene/model/behaviours/pivot_customization.h"
#include "domain/scene/model/behaviours/rig_info.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/data_value_storage.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;
namespace bh = model::behaviour;
using Mode = model::Data::Mode;

constexpr std::uint64_t kInt = 1, kVector3 = 3, kRotation = 5;

// One object's transform data, all Animation.
struct Node {
    ObjectId id;
    DataId globalPosition, globalRotation, localPosition, localRotation;
};

// A chain top ⊃ middle ⊃ bottom of objects with Basic and Transform behaviours; the test
// adds what each case needs before the behaviours are made.
struct Chain {
    World world;
    Node top, middle, bottom;
    // Optional pieces a case switches on.
    bool topWithoutGlobalPosition = false;
    std::optional<int> middleJointType;  // JointExtraAttributes on middle; nullopt value below
    bool middleJointTypeUnset = false;
    bool topPivot = false;
    DataId pivotRotation;
    bool middleRigJoint = false;
    bool bottomCenterOfMass = false;
    bool bottomWithoutBasic = false;
    std::vector<DataId> bottomCustomGlobal;
    DataId jointType;

    Node node(const std::string& name) {
        Node n;
        n.id = world.addObject(name);
        n.globalPosition = world.addData(n.id, Mode::Animation, kVector3);
        n.globalRotation = world.addData(n.id, Mode::Animation, kRotation);
        n.localPosition = world.addData(n.id, Mode::Animation, kVector3);
        n.localRotation = world.addData(n.id, Mode::Animation, kRotation);
        return n;
    }
    Chain() {
        top = node("top");
        middle = node("middle");
        bottom = node("bottom");
    }
    void build() {
        const auto transform = [&](const Node& n, bool withGlobal) {
            world.add<bh::Transform>(n.id, [&](bh::Transform& t) {
                if (withGlobal) t.global_position = n.globalPosition;
                t.global_rotation = n.globalRotation;
                t.local_position = n.localPosition;
                t.local_rotation = n.localRotation;
            });
        };
        const auto basic = [&](const Node& n, const ObjectId& parent) {
            world.add<bh::Basic>(n.id, [&](bh::Basic& b) { b.parent = parent; });
        };
        transform(top, !topWithoutGlobalPosition);
        transform(middle, true);
        transform(bottom, true);
        basic(top, {});
        basic(middle, top.id);
        if (!bottomWithoutBasic) basic(bottom, middle.id);
        if (middleJointType || middleJointTypeUnset) {
            if (!middleJointTypeUnset) jointType = world.addData(middle.id, Mode::Static, kInt);
            world.add<bh::JointExtraAttributes>(middle.id,
                                                [&](bh::JointExtraAttributes& j) { j.jointType = jointType; });
        }
        if (topPivot) {
            pivotRotation = world.addData(top.id, Mode::Animation, kRotation);
            world.add<bh::PivotCustomization>(top.id, [&](bh::PivotCustomization& p) { p.rotation = pivotRotation; });
        }
        if (middleRigJoint) {
            world.add<bh::Joint>(middle.id);
            world.add<bh::RigInfo>(top.id, [&](bh::RigInfo& r) { r.related_joints = {middle.id}; });
        }
        if (bottomCenterOfMass) world.add<bh::CenterOfMass>(bottom.id);
        if (!bottomCustomGlobal.empty()) {
            world.add<bh::CustomTransformData>(bottom.id, [&](bh::CustomTransformData& c) {
                for (const auto& d : bottomCustomGlobal) c.global_position.push_back(d);
            });
        }
    }
    model::Data_value_storage statics() const {
        auto storage = model::statics_prototype(world.topology);
        if (middleJointType) {
            model::values<int>(storage).at(model::access::type_rank::get(jointType, world.topology)) = *middleJointType;
        }
        return storage;
    }
    int modeRank(const DataId& d) const { return static_cast<int>(model::access::mode_rank::get(d, world.topology)); }
    int typeRank(const DataId& d) const { return static_cast<int>(model::access::type_rank::get(d, world.topology)); }
};

struct Row {
    DataId data;
    DataId position, rotation;
};

TEST(CycleOffset, RootsClimbedFromEachCandidate) {
    const struct {
        const char* name;
        std::function<void(Chain&)> setUp;
        std::function<std::vector<Row>(const Chain&)> expected;
    } cases[] = {
        {"bottom climbs to the top", [](Chain&) {},
         [](const Chain& c) {
             return std::vector<Row>{{c.bottom.globalPosition, c.top.globalPosition, c.top.globalRotation},
                                     {c.bottom.globalRotation, c.top.globalPosition, c.top.globalRotation}};
         }},
        {"a parent without a global position stops the climb", [](Chain& c) { c.topWithoutGlobalPosition = true; },
         [](const Chain& c) {
             return std::vector<Row>{{c.bottom.globalPosition, c.middle.globalPosition, c.middle.globalRotation},
                                     {c.bottom.globalRotation, c.middle.globalPosition, c.middle.globalRotation}};
         }},
        {"joint type 0 stops before the parent", [](Chain& c) { c.middleJointType = 0; },
         [](const Chain& c) {
             // bottom is its own root: its local data follow its local ranks too.
             return std::vector<Row>{{c.bottom.globalPosition, c.bottom.globalPosition, c.bottom.globalRotation},
                                     {c.bottom.globalRotation, c.bottom.globalPosition, c.bottom.globalRotation},
                                     {c.bottom.localPosition, c.bottom.localPosition, c.bottom.localRotation},
                                     {c.bottom.localRotation, c.bottom.localPosition, c.bottom.localRotation}};
         }},
        {"an unset joint type counts as 0", [](Chain& c) { c.middleJointTypeUnset = true; },
         [](const Chain& c) {
             return std::vector<Row>{{c.bottom.globalPosition, c.bottom.globalPosition, c.bottom.globalRotation},
                                     {c.bottom.globalRotation, c.bottom.globalPosition, c.bottom.globalRotation},
                                     {c.bottom.localPosition, c.bottom.localPosition, c.bottom.localRotation},
                                     {c.bottom.localRotation, c.bottom.localPosition, c.bottom.localRotation}};
         }},
        {"joint type 1 lets the climb go on", [](Chain& c) { c.middleJointType = 1; },
         [](const Chain& c) {
             return std::vector<Row>{{c.bottom.globalPosition, c.top.globalPosition, c.top.globalRotation},
                                     {c.bottom.globalRotation, c.top.globalPosition, c.top.globalRotation}};
         }},
        {"the root's pivot rotation", [](Chain& c) { c.topPivot = true; },
         [](const Chain& c) {
             return std::vector<Row>{{c.bottom.globalPosition, c.top.globalPosition, c.pivotRotation},
                                     {c.bottom.globalRotation, c.top.globalPosition, c.pivotRotation}};
         }},
        {"a centre of mass is no candidate", [](Chain& c) { c.bottomCenterOfMass = true; },
         [](const Chain&) { return std::vector<Row>{}; }},
        {"custom transform data list the global positions",
         [](Chain& c) {
             c.bottomCustomGlobal = {c.world.addData(c.bottom.id, Mode::Animation, kVector3),
                                     c.world.addData(c.bottom.id, Mode::Temporary, kVector3)};
         },
         [](const Chain& c) {
             // The Temporary data stays out: readers take every entry as an Animation rank.
             return std::vector<Row>{{c.bottomCustomGlobal[0], c.top.globalPosition, c.top.globalRotation}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        c.setUp(chain);
        chain.build();
        Layer layer = layerWithKeys({0, 10});
        layer.obj_ids.insert(chain.bottom.id);
        Cycle cycle;
        cycle.first_active_frame_index = 0;
        cycle.last_active_frame_index = 9;
        createCycleOffset(chain.world.topology, chain.statics(), layer, cycle);
        ASSERT_TRUE(cycle.offset);
        std::vector<Row> rows = c.expected(chain);
        std::sort(rows.begin(), rows.end(),
                  [&](const Row& a, const Row& b) { return chain.modeRank(a.data) < chain.modeRank(b.data); });
        std::vector<std::int32_t> data, positions, rotations;
        for (const auto& row : rows) {
            data.push_back(chain.modeRank(row.data));
            positions.push_back(chain.typeRank(row.position));
            rotations.push_back(chain.typeRank(row.rotation));
        }
        EXPECT_EQ(cycle.offset->data_ranks, data);
        EXPECT_EQ(cycle.offset->position_ranks, positions);
        EXPECT_EQ(cycle.offset->rotation_ranks, rotations);
        EXPECT_EQ(cycle.offset->offset_mask, 3);
    }
}

TEST(CycleOffset, RigJointsAreNoCandidates) {
    Chain chain;
    chain.middleRigJoint = true;
    chain.build();
    Layer layer = layerWithKeys({0});
    layer.obj_ids.insert(chain.middle.id);
    Cycle cycle;
    createCycleOffset(chain.world.topology, chain.statics(), layer, cycle);
    ASSERT_TRUE(cycle.offset);
    EXPECT_TRUE(cycle.offset->data_ranks.empty());
    EXPECT_TRUE(cycle.offset->position_ranks.empty());
    EXPECT_TRUE(cycle.offset->rotation_ranks.empty());
}

TEST(CycleOffset, RebuildKeepsTheMaskAndEmptiesTheInterpolatorTables) {
    Chain chain;
    chain.build();
    Layer layer = layerWithKeys({0});
    layer.obj_ids.insert(chain.bottom.id);
    Cycle cycle;
    cycle.offset = std::make_shared<domain::scene::interpolation::Offset>();
    cycle.offset->data_ranks = {99};
    cycle.offset->base_positions.resize(3);
    cycle.offset->rotation_deltas.resize(2);
    setCycleOffsetMask(cycle, 1);
    const auto record = cycle.offset;
    createCycleOffset(chain.world.topology, chain.statics(), layer, cycle);
    EXPECT_EQ(cycle.offset, record);
    EXPECT_EQ(cycle.offset->offset_mask, 1);
    EXPECT_EQ(cycle.offset->data_ranks.size(), 2u);
    EXPECT_TRUE(cycle.offset->base_positions.empty());
    EXPECT_TRUE(cycle.offset->rotation_deltas.empty());
}

TEST(CycleOffset, MissingBasicChangesNothing) {
    Chain chain;
    chain.bottomWithoutBasic = true;
    chain.build();
    Layer layer = layerWithKeys({0});
    layer.obj_ids.insert(chain.bottom.id);
    Cycle cycle;
    try {
        createCycleOffset(chain.world.topology, chain.statics(), layer, cycle);
        ADD_FAILURE();
    } catch (const common::ZvkException& e) {
        EXPECT_NE(std::string(e.what()).find("Basic' not found; objectId=" + to_string(chain.bottom.id)),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(cycle.offset);
}

}  // namespace
