#include "small_scene.h"

#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"

namespace model_access_test {

namespace {
Temporary::Evaluate speedEvaluation(const Topology& topology, std::shared_ptr<std::atomic<int>> evaluations) {
    return [&topology, evaluations](std::uint64_t frame, Data_value_storage& storage) {
        ++*evaluations;
        reset_temporary_frame(topology, storage);
        values<float>(storage).at(0) = 2.0f * static_cast<float>(frame);
    };
}
}  // namespace

SmallScene::SmallScene() : temporary(speedEvaluation(topology, evaluations), 16) {
    arm = addObject("arm");
    hand = addObject("hand");
    bare = addObject("bare");
    armBasic = addBasic(arm, {});
    handBasic = addBasic(hand, arm);

    mass = addData(arm, "mass", Data::Mode::Static, 2);
    position = addData(arm, "position", Data::Mode::Animation, 3);
    weight = addData(arm, "weight", Data::Mode::Animation, 2);
    speed = addData(arm, "speed", Data::Mode::Temporary, 2);
    tilt = addData({}, "tilt", Data::Mode::Static, 8);

    statics = statics_prototype(topology);
    values<float>(statics)[0] = 2.5f;
    values<Eigen::Quaternionf>(statics)[0] = Eigen::Quaternionf::Identity();
    for (int f = 0; f < 3; ++f) {
        auto& frame = frames.emplace_back(animation_frame_prototype(topology));
        values<Eigen::Vector3f>(frame)[0] = Eigen::Vector3f(static_cast<float>(f), 0, 0);
        values<float>(frame)[0] = 10.0f * static_cast<float>(f);
    }

    domain::scene::layers::Layer fresh;
    fresh.header.id = layerId = Guid::generateGuid();
    fresh.sections[0];
    fresh.sections[10];
    layers.insert(std::move(fresh));
    layers.insertObjId(arm, layerId);
    layers.insertObjId(hand, layerId);

    locked = addSetting(arm, "locked", Setting::Mode::Static, 0);
    on = addSetting(arm, "on", Setting::Mode::Animation, 0);
    mode = addSetting(arm, "mode", Setting::Mode::Animation, 1);
    flag = addSetting(hand, "flag", Setting::Mode::Animation, 0);
    level = addSetting({}, "level", Setting::Mode::Static, 1);
    settingsBuffer = {std::byte{1}, std::byte{0xFD}};

    auto& keyed = layer().sections;
    keyed.at(10).key.settingsValues.at(0) = {std::byte{1}, std::byte{7}};
    keyed.at(0).interval.settingsValues.at(0)[1] = std::byte{4};
}

DataId SmallScene::addData(ObjectId owner, std::string name, Data::Mode mode, std::uint64_t type) {
    Data data;
    data.id = newId<DataId>();
    data.objectId = owner;
    data.name = std::move(name);
    data.mode = mode;
    data.type = type;
    topology.data().insert(data);
    return data.id;
}

SettingId SmallScene::addSetting(ObjectId owner, std::string name, Setting::Mode mode, std::uint64_t type) {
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

BehaviourId SmallScene::addBasic(ObjectId owner, ObjectId parent) {
    auto basic = std::make_unique<behaviour::Basic>();
    basic->parent = parent;
    return addBehaviour(owner, std::move(basic));
}

BehaviourId SmallScene::addBehaviour(ObjectId owner, std::unique_ptr<Behaviour> behaviour) {
    behaviour->id = newId<BehaviourId>();
    behaviour->objectId = owner;
    const auto id = behaviour->id;
    topology.behaviours().insert(detail::BehaviourPtr(std::move(behaviour)));
    return id;
}

ObjectId SmallScene::addObject(std::string name) {
    ModelObject object;
    object.id = newId<ObjectId>();
    object.name = std::move(name);
    topology.objects().insert(object);
    return object.id;
}

domain::scene::layers::Layer& SmallScene::layer() {
    return layers.at(layerId);
}

}  // namespace model_access_test
