#include "domain/scene/session/entity_access/viewer.h"

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "scenecore/entity/tool_processor.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace entity_test;
using namespace domain::scene::session::entity_access;
using domain::scene::entity3d::Processor;
using domain::scene::entity3d::interfaces::GeneralRef;

TEST(ReadEntityValues, ReadabilityFollowsGetterAndHasQuery) {
    Processor p;
    auto& t = p.registerInterface<ifc::Transform>();
    t.get<ifc::Transform::position>() = [](const Entity3d_id&, unsigned long f) { return Eigen::Vector3f(f, 0, 0); };
    t.get<ifc::Transform::localScale>() = [](const Entity3d_id&, unsigned long) {
        return Eigen::Vector3f::Ones().eval();
    };
    t.get<ifc::Transform::hasLocalScale>() = [](const Entity3d_id&) { return false; };
    const Entity3d_id id = Tool_object_id(Guid::generateGuid());
    const GeneralRef ref = GeneralRef::of<ifc::Transform>(p);
    const GeneralRef none = GeneralRef::of<ifc::Transform>(Processor{});
    struct Case {
        EntityDataType type;
        bool readable;
    };
    for (const Case& c : {Case{EntityDataType::Position, true}, Case{EntityDataType::Rotation, false},
                          Case{EntityDataType::LocalScale, false}, Case{EntityDataType::Locked, false}}) {
        EXPECT_EQ(detail::canReadValue(ref, id, c.type), c.readable) << static_cast<int>(c.type);
        EXPECT_FALSE(detail::canReadValue(none, id, c.type));
    }
    EXPECT_EQ(std::get<Eigen::Vector3f>(detail::readValue(ref, id, EntityDataType::Position, 4)).x(), 4.0f);
    try {
        detail::readValue(ref, id, EntityDataType::Locked, 3);
        FAIL();
    } catch (const common::ZvkException& e) {
        EXPECT_EQ(std::string(e.what()), "can't read entity data " + to_string(id) + ":5 from processor in frame 3");
    }
    EXPECT_THROW(detail::readValue(none, id, EntityDataType::Position, 0), common::ZvkException);
    EXPECT_THROW(detail::readValue(GeneralRef{}, id, EntityDataType::Position, 0), std::bad_any_cast);
}

TEST(ReadEntityValues, ViewerReadsDataOfTheSceneAndEntityValues) {
    domain::scene::Scene scene;
    const scene_test::ObjectId object = scene_test::buildScene(scene, 1, 2).front();
    DataRef position, mass;
    for (const auto& d : scene.getTopology().data().get<domain::index::Sequence>()) {
        (d.name == "position" ? position : mass) = d.id;
    }
    const Viewer viewer(scene, scene.getModelProcessor());
    EXPECT_TRUE(viewer.canReadValue(object, position));
    EXPECT_TRUE(viewer.canReadValue(object, mass));
    EXPECT_FALSE(viewer.canReadValue(object, DataRef(scene_test::DataId(Guid::generateGuid()))));
    EXPECT_NO_THROW(viewer.readValue(object, mass, 1));
    try {
        viewer.readValue(object, mass, 2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "vector::at invalid subscript");
    }
    EXPECT_EQ(viewer.getLerpMode(object, position), domain::scene::model::Data::Lerp_mode::Linear);
    EXPECT_EQ(viewer.getLerpMode(object, EntityDataType::Position), domain::scene::model::Data::Lerp_mode::Linear);
    EXPECT_EQ(viewer.getLerpMode(object, EntityDataType::Rotation), domain::scene::model::Data::Lerp_mode::Empty);
    // A processor that keeps its values itself.
    ToolObjects tool;
    const Viewer toolViewer(scene, tool.processor());
    EXPECT_EQ(toolViewer.getLerpMode(tool.add(), EntityDataType::Position),
              domain::scene::model::Data::Lerp_mode::Empty);
}

}  // namespace
