#include "scenecore/support/layers_world.h"

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"

namespace layers_test {

Layer layerWithKeys(std::initializer_list<Frame> frames) {
    Layer layer;
    layer.header.id = Guid::generateGuid();
    for (Frame f : frames) layer.sections[f];
    return layer;
}

World::World() {
    layers.root_id = Guid::generateGuid();
    Folder root;
    root.header.id = layers.root_id;
    root.header.name = "root";
    layers.folders.emplace(layers.root_id, std::move(root));
}

ObjectId World::addObject(const std::string& name) {
    model::ModelObject object;
    object.id = ObjectId(Guid::generateGuid());
    object.name = name;
    topology.objects().insert(object);
    return object.id;
}

SettingId World::addAnimationSetting(const ObjectId& owner) {
    model::Setting setting;
    setting.id = SettingId(Guid::generateGuid());
    setting.objectId = owner;
    setting.name = "s";
    setting.type = 1;
    setting.mode = model::Setting::Mode::Animation;
    topology.settings().insert(setting);
    return setting.id;
}

DataId World::addData(const ObjectId& owner, model::Data::Mode mode, std::uint64_t type) {
    model::Data data;
    data.id = DataId(Guid::generateGuid());
    data.objectId = owner;
    data.name = "d";
    data.mode = mode;
    data.type = type;
    topology.data().insert(data);
    return data.id;
}

BehaviourId World::addBehaviour(const ObjectId& owner, std::unique_ptr<model::Behaviour> behaviour) {
    behaviour->id = BehaviourId(Guid::generateGuid());
    behaviour->objectId = owner;
    const BehaviourId id = behaviour->id;
    topology.behaviours().insert(model::detail::BehaviourPtr(std::move(behaviour)));
    return id;
}

Guid World::addFolder(const Guid& parent, const std::string& name) {
    Folder folder;
    folder.header = {parent, Guid::generateGuid(), name};
    const Guid id = folder.header.id;
    layers.folders.at(parent).insertChild(id, std::nullopt);
    layers.folders.emplace(id, std::move(folder));
    return id;
}

Guid World::addLayer(const Guid& parent, std::initializer_list<Frame> frames) {
    Layer layer = layerWithKeys(frames);
    layer.header.parent = parent;
    layer.header.name = "layer";
    const Guid id = layer.header.id;
    layers.folders.at(parent).insertChild(id, std::nullopt);
    layers.layers.insert(std::move(layer));
    return id;
}

int World::rank(const ObjectId& object) const {
    return static_cast<int>(model::access::type_rank::get(object, topology));
}

ObjectRank World::rankFunction() const {
    return [this](const ObjectId& object) { return rank(object); };
}

ValidWorld::ValidWorld() {
    folder = addFolder(layers.root_id, "folder");
    a = addLayer(folder, {0, 10});
    b = addLayer(layers.root_id, {0});
    x = addObject("x");
    y = addObject("y");
    z = addObject("z");
    xFirst = addAnimationSetting(x);
    addAnimationSetting(x);
    addAnimationSetting(y);
    addAnimationSetting(y);
    layers.layers.insertObjIds({x, y}, a);
    layers.layers.insertObjId(z, b);
    auto controllerMade = std::make_unique<model::behaviour::InterpolationController>();
    controllerMade->object_ids = {x, y};
    controller = addBehaviour(x, std::move(controllerMade));
    CyclesEditor(layer(a)).createCycle(10, 14, false);
    CyclesEditor(layer(a)).changeInactiveParts(10, 7, kNoFrame);
    Editor(layers).normalizeSections(topology);
}

}  // namespace layers_test
