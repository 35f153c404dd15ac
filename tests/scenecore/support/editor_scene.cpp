#include "scenecore/support/editor_scene.h"

#include <Eigen/Core>

#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace scene_test {

namespace hu = domain::hierarchy_update;

EditorScene::EditorScene() {
    frames.resize(3);
    domain::scene::layers::Layer fresh;
    fresh.header.id = layerId = Guid::generateGuid();
    fresh.sections[0];
    fresh.sections[10];
    layers.insert(std::move(fresh));

    arm = addObject("arm");
    hand = addObject("hand");
    bare = addObject("bare");
    layers.insertObjId(arm, layerId);
    layers.insertObjId(hand, layerId);

    auto data = dataEditor();
    type = data.addData(arm, "type", Data::Mode::Static, std::string(), newId<DataId>()).id;
    mass = data.addData(arm, "mass", Data::Mode::Static, 2.5f, newId<DataId>()).id;
    position = data.addData(arm, "position", Data::Mode::Animation, Eigen::Vector3f(1, 2, 3), newId<DataId>()).id;
    weight = data.addData(arm, "weight", Data::Mode::Animation, 10.0f, newId<DataId>()).id;
    speed = data.addData(arm, "speed", Data::Mode::Temporary, 0.0f, newId<DataId>()).id;
    unit = data.addConstantData("unit", 1.0f, newId<DataId>()).id;

    locked = DataEditorBaseImpl::addSetting(topology, settingsBuffer, &layers, arm, "locked", true,
                                            Setting::Mode::Static, newId<SettingId>())
                 .id;
    mode = DataEditorBaseImpl::addSetting(topology, settingsBuffer, &layers, arm, "mode", std::int8_t{4},
                                          Setting::Mode::Animation, newId<SettingId>())
               .id;
    level = data.addConstantSetting("level", std::int8_t{-3}, newId<SettingId>()).id;

    auto editor = behaviourEditor();
    auto armBasicMade = std::make_unique<b::Basic>();
    armBasicMade->type_selectable = type;
    armBasic = editor.addBehaviour(arm, std::move(armBasicMade));
    auto handBasicMade = std::make_unique<b::Basic>();
    handBasicMade->parent = arm;
    handBasic = editor.addBehaviour(hand, std::move(handBasicMade));
    gauge = editor.addBehaviour(arm, "Probe", newId<BehaviourId>());
}

ObjectId EditorScene::addObject(const std::string& name) {
    ModelObject object;
    object.id = newId<ObjectId>();
    object.name = name;
    topology.objects().insert(object);
    auto& rig = topology.hierarchyUpdate();
    const GroupId group = newId<GroupId>();
    rig.newGroup(name, group);
    rig.objects.insert(hu::Object{object.id, group});
    rig.setNodeToGroup(rig.root_group_id, hu::NodeId(object.id));
    return object.id;
}

GroupId EditorScene::groupOf(const ObjectId& objectId) const {
    return topology.hierarchyUpdate().objectById(objectId).rootGroupId;
}

const ModelObject& EditorScene::object(const ObjectId& objectId) const {
    return *topology.objects().get<domain::index::byId>().find(objectId);
}

const Behaviour& EditorScene::behaviour(const BehaviourId& behaviourId) const {
    return **topology.behaviours().get<domain::index::byId>().find(behaviourId);
}

}  // namespace scene_test
