// The places outside the interpolator that recompute one frame through the compiled update:
// the entity editor's physics updates and the fixation switch of the model processor.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processor.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/fixation.h"
#include "domain/scene/session/entity_access/editor.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "scenecore/support/scene_fixture.h"
#include "update_fixture.h"

namespace update_test {
namespace {

using domain::scene::Entity3d_id;
using domain::scene::session::entity_access::DataIdSet;
using domain::scene::session::entity_access::Editor;
using domain::scene::session::entity_access::EntitySet;

// a1 = a0 + 1 and a2 = a1 + 1, the writer of a1 switched off while a3 is among the changed
// data (through "not" of its actuality).
class PhysicsUpdateTest : public UpdateFixture, public ::testing::Test {
protected:
    void SetUp() override {
        g_ran.clear();
        const auto first = edge({a[0]}, {a[1]});
        edge({a[1]}, {a[2]});
        const SettingId unchanged(Guid::generateGuid());
        settingEdge(a[3], {unchanged});
        leaf(unchanged, {first});
        update = generate();
    }

    Editor editor() {
        return Editor(topology, statics, staticValues, layers, &update, processor, &frame, changedEntities, changedData,
                      0);
    }

    interpolation::Update update;
    domain::scene::entity3d::Processor processor;
    EntitySet changedEntities;
    DataIdSet changedData;
};

struct PhysicsCase {
    std::string name;
    bool interpolation;
    unsigned long level;
    // Ranks of the written data in the order the functions ran.
    std::vector<int> ran;
};

class PhysicsUpdateLevels : public PhysicsUpdateTest, public ::testing::WithParamInterface<PhysicsCase> {
protected:
    void physics(Editor& e, unsigned long level) {
        if (GetParam().interpolation) {
            e.updateWithInterpolationPhysics(interpolation::Relax_settings{}, level, false);
        } else {
            e.updateWithFramePhysics(rig_engine::articulated_skeleton::Equilibrate_settings{}, level);
        }
    }
};

TEST_P(PhysicsUpdateLevels, RecomputeTheFrameFromTheWrittenInput) {
    auto e = editor();
    const Entity3d_id entity(object);
    for (const float input : {4.f, 10.f}) {
        g_ran.clear();
        e.setData(entity, a[0], input);
        physics(e, GetParam().level);
        EXPECT_EQ(g_ran, GetParam().ran);
        if (GetParam().level == 0) {
            EXPECT_EQ(value(a[1]), 0.f);
            EXPECT_EQ(value(a[2]), 0.f);
        } else {
            EXPECT_EQ(value(a[1]), input + 1);
            EXPECT_EQ(value(a[2]), input + 2);
        }
    }
    EXPECT_EQ(changedData, DataIdSet{a[0]});
}

INSTANTIATE_TEST_SUITE_P(EntityAccess, PhysicsUpdateLevels,
                         ::testing::Values(PhysicsCase{"FrameLevel0", false, 0, {}},
                                           PhysicsCase{"FrameLevel1", false, 1, {1, 2}},
                                           PhysicsCase{"FrameLevel2", false, 2, {1, 2}},
                                           PhysicsCase{"FrameLevel3", false, 3, {1, 2, 1, 2}},
                                           PhysicsCase{"InterpolationLevel0", true, 0, {}},
                                           PhysicsCase{"InterpolationLevel1", true, 1, {1, 2}},
                                           PhysicsCase{"InterpolationLevel3", true, 3, {1, 2, 1, 2}}),
                         [](const auto& info) { return info.param.name; });

// The changed data given to the frame physics are the actual data of the first pass.
TEST_F(PhysicsUpdateTest, FramePhysicsTakesTheGivenChangedDataAsActual) {
    auto e = editor();
    setValue(a[0], 4.f);
    e.updateWithFramePhysics(DataIdSet{a[3]}, {}, 1);
    EXPECT_EQ(g_ran, std::vector<int>{2});
    EXPECT_EQ(value(a[1]), 0.f);
    EXPECT_EQ(value(a[2]), 1.f);
    e.updateWithFramePhysics(DataIdSet{a[0]}, {}, 1);
    EXPECT_EQ(value(a[1]), 5.f);
    EXPECT_EQ(value(a[2]), 6.f);
}

// A scene object "a" with a Transform over its position, a Fixation whose static setting
// switches the rig function out = in + 1, over three frames.
class FixationUpdateTest : public ::testing::Test {
protected:
    FixationUpdateTest() {
        scene.inSession("build", [&](scene_test::Session& s) {
            object = scene_test::addObject(s, "a");
            scene_test::setFrames(s, 3);
            scene_test::addTransforms(s);
            auto& topology = s.takeTopology();
            for (auto* id : {&in, &out}) {
                model::Data data;
                data.id = DataId(Guid::generateGuid());
                data.objectId = object;
                data.name = id == &in ? "in" : "out";
                data.mode = model::Data::Mode::Animation;
                data.type = scene_test::kFloat;
                topology.data().insert(data);
                *id = data.id;
            }
            for (auto& frame : s.takeAnimation(true))
                model::shape_storage(topology, model::Data::Mode::Animation, frame);
            model::Setting setting;
            setting.id = SettingId(Guid::generateGuid());
            setting.name = "fixed";
            setting.objectId = object;
            topology.settings().insert(setting);
            fixed = setting.id;
            s.takeSettings().assign(1, std::byte{0});
            auto fixation = std::make_unique<model::behaviour::Fixation>();
            fixation->id = common::GenericId<model::Behaviour>(Guid::generateGuid());
            fixation->objectId = object;
            fixation->fixed = fixed;
            topology.behaviours().insert(
                model::detail::BehaviourPtr(std::unique_ptr<model::Behaviour>(std::move(fixation))));
        });
    }

    // The scene's update compiled with the test rig nodes: out = in + 1 while fixed.
    interpolation::Update testUpdate() const {
        const auto& topology = scene.getTopology();
        model::Update_description description;
        description.object_id = object;
        const EdgeId edge(Guid::generateGuid());
        description.hypergraph_edges.push_back({edge, "sum", ports({in}), ports({out}), "f"});
        description.setting_leaves.push_back({fixed, {edge}});
        model::Update_descriptions descriptions;
        descriptions.get<domain::index::Sequence>().push_back(description);
        return interpolation::generate_update(topology, descriptions, {}, testRigNodes(), testSettingNodes());
    }

    float at(const model::Data_value_storage& frame, const DataId& id) const {
        return model::values<float>(frame)[model::access::type_rank::get(id, scene.getTopology())];
    }

    domain::scene::Scene scene;
    scene_test::ObjectId object;
    DataId in, out;
    SettingId fixed;
};

// Fixing an object recomputes the current frame through the scene's update, after the
// fixation setting changed: the switched function runs only while the object is fixed.
TEST_F(FixationUpdateTest, SetFixedRecomputesTheCurrentFrame) {
    namespace ifc = domain::scene::entity3d::interfaces;
    const auto* fixation = scene.getModelProcessor().findInterface<ifc::FixationState>();
    ASSERT_NE(fixation, nullptr);
    const auto setFixed = fixation->get<ifc::FixationState::setFixed>();
    const ifc::IdSet ids{Entity3d_id(object)};
    const auto current = scene.getCurrentFrame(true);

    struct Step {
        float input;
        bool fix;
        float output;
    };
    const std::vector<Step> steps{{4.f, true, 5.f}, {7.f, false, 5.f}, {7.f, true, 8.f}, {-2.f, true, -1.f}};
    const bool ok = scene.inSession("fix", [&](scene_test::Session& s) {
        s.takeUpdate() = testUpdate();
        for (const auto& step : steps) {
            auto& animation = s.takeAnimation(true);
            model::values<float>(animation[current])[model::access::type_rank::get(in, scene.getTopology())] =
                step.input;
            setFixed(ids, step.fix, s);
            EXPECT_EQ(fixation->get<ifc::FixationState::isFixed>()(Entity3d_id(object)), step.fix);
            EXPECT_EQ(at(s.takeAnimation(true)[current], out), step.output) << step.input << " " << step.fix;
        }
    });
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace update_test
