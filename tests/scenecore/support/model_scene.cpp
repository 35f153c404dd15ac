#include "scenecore/support/model_scene.h"

#include <Eigen/Core>

#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace scene_test {

namespace hu = domain::hierarchy_update;
namespace mb = domain::scene::model::behaviour;

ModelScene::ModelScene() {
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
    mass = data.addData(arm, "mass", Data::Mode::Static, 2.5f, newId<DataId>()).id;
    position = data.addData(arm, "position", Data::Mode::Animation, Eigen::Vector3f(1, 2, 3), newId<DataId>()).id;
    weight = data.addData(arm, "weight", Data::Mode::Animation, 10.0f, newId<DataId>()).id;
    speed = data.addData(arm, "speed", Data::Mode::Temporary, 0.0f, newId<DataId>()).id;
    locked = DataEditorBaseImpl::addSetting(topology, settingsBuffer, &layers, arm, "locked", true,
                                            Setting::Mode::Static, newId<SettingId>())
                 .id;
    level = data.addConstantSetting("level", std::int8_t{-3}, newId<SettingId>()).id;

    auto editor = behaviourEditor();
    armBasic = editor.addBehaviour(arm, std::make_unique<mb::Basic>());
    auto handBasicMade = std::make_unique<mb::Basic>();
    handBasicMade->parent = arm;
    handBasic = editor.addBehaviour(hand, std::move(handBasicMade));
}

SettingId ModelScene::addAnimationSetting(const ObjectId& owner, const std::string& name, const Setting::Value& value) {
    return DataEditorBaseImpl::addSetting(topology, settingsBuffer, &layers, owner, name, value,
                                          Setting::Mode::Animation, newId<SettingId>())
        .id;
}

ObjectId ModelScene::addObject(const std::string& name) {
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

DataId ModelScene::addData(ObjectId owner, std::string name, Data::Mode mode, std::uint64_t type) {
    Data data;
    data.id = newId<DataId>();
    data.objectId = owner;
    data.name = std::move(name);
    data.mode = mode;
    data.type = type;
    topology.data().insert(data);
    return data.id;
}

SettingId ModelScene::addSetting(ObjectId owner, std::string name, Setting::Mode mode, std::uint64_t type) {
    Setting setting;
    setting.id = newId<SettingId>();
    setting.objectId = owner;
    setting.name = std::move(name);
    setting.mode = mode;
    setting.type = type;
    const auto& stored = *topology.settings().insert(setting).first;
    if (mode == Setting::Mode::Animation) {
        editors_subfunctions::addAnimationSettingToLayer(topology, stored, layer(), nullptr);
    }
    return setting.id;
}

BehaviourId ModelScene::addBasic(ObjectId owner, ObjectId parent) {
    auto basic = std::make_unique<mb::Basic>();
    basic->parent = parent;
    return addBehaviour(owner, std::move(basic));
}

BehaviourId ModelScene::addBehaviour(ObjectId owner, std::unique_ptr<Behaviour> behaviour) {
    behaviour->id = newId<BehaviourId>();
    behaviour->objectId = owner;
    const auto id = behaviour->id;
    topology.behaviours().insert(detail::BehaviourPtr(std::move(behaviour)));
    return id;
}

GroupId ModelScene::groupOf(const ObjectId& objectId) const {
    return topology.hierarchyUpdate().objectById(objectId).rootGroupId;
}

const ModelObject& ModelScene::object(const ObjectId& objectId) const {
    return *topology.objects().get<domain::index::byId>().find(objectId);
}

const Behaviour& ModelScene::behaviour(const BehaviourId& behaviourId) const {
    return **topology.behaviours().get<domain::index::byId>().find(behaviourId);
}

domain::scene::layers::Layer& ModelScene::layer() {
    return layers.at(layerId);
}

}  // namespace scene_test
