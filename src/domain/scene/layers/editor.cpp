#include "domain/scene/layers/editor.h"

#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::layers {

namespace {
const char* const kDefaultLayerName = "Track0";
const char* const kDefaultFolderName = "Scene";

Layer makeLayer(const Guid& id, const Guid& parent, const std::string& name) {
    if (id.isNull()) throw Exception("layer id is null");
    Layer layer;
    layer.header.parent = parent;
    layer.header.id = id;
    layer.header.name = name.empty() ? kDefaultLayerName : name;
    layer.sections[0];
    return layer;
}
}  // namespace

Layer& Editor::layer(const Guid& id) {
    return layers_.layers.at(id);
}

Header* Editor::findHeader(const Guid& id) {
    if (auto found = layers_.layers.layerById.find(id); found != layers_.layers.layerById.end()) {
        return &found->second.header;
    }
    if (auto found = layers_.folders.find(id); found != layers_.folders.end()) return &found->second.header;
    return nullptr;
}

Guid Editor::addNewLayer(const std::string& name, Folder& parent, std::optional<std::size_t> pos) {
    Layer made = makeLayer(Guid::generateGuid(), parent.header.id, name);
    const Guid id = made.header.id;
    parent.insertChild(id, pos);
    layers_.layers.insert(std::move(made));
    return id;
}

Guid Editor::createLayer(const std::string& name, const Guid& parentId, std::optional<std::size_t> pos) {
    return addNewLayer(name, layers_.folders.at(parentId), pos);
}

Guid Editor::createFolder(const std::string& name, const Guid& parentId, bool withDefaultLayer,
                          std::optional<std::size_t> pos) {
    if (parentId.isNull() && !layers_.root_id.isNull()) throw Exception("null parentId");
    Folder folder;
    folder.header.parent = parentId;
    folder.header.id = Guid::generateGuid();
    folder.header.name = name.empty() ? kDefaultFolderName : name;
    if (withDefaultLayer) addNewLayer(kDefaultLayerName, folder, std::nullopt);
    if (parentId.isNull()) {
        layers_.root_id = folder.header.id;
    } else {
        layers_.folders.at(parentId).insertChild(folder.header.id, pos);
    }
    const Guid id = folder.header.id;
    layers_.folders.emplace(id, std::move(folder));
    return id;
}

void Editor::insertLayer(Layer&& layer, std::optional<std::size_t> pos) {
    if (layers_.layers.layerById.contains(layer.header.id)) throw Exception("id already exists");
    auto parent = layers_.folders.find(layer.header.parent);
    if (parent == layers_.folders.end()) throw Exception("wrong parent");
    parent->second.insertChild(layer.header.id, pos);
    layers_.layers.insert(std::move(layer));
}

void Editor::deleteLayer(const Guid& id) {
    const Layer& found = layers_.layers.at(id);
    if (!found.obj_ids.empty()) throw Exception("deleting non-empty layer is forbidden");
    if (auto parent = layers_.folders.find(found.header.parent); parent != layers_.folders.end()) {
        parent->second.eraseChild(id);
    }
    layers_.layers.erase(id);
}

void Editor::deleteFolder(const Guid& id) {
    const Folder& found = layers_.folders.at(id);
    if (!found.isEmpty()) throw Exception("delete non-empty folder");
    const Guid parentId = found.header.parent;
    layers_.folders.erase(id);
    if (!parentId.isNull()) layers_.folders.at(parentId).eraseChild(id);
}

void Editor::deleteEmptyFolders() {
    while (true) {
        std::vector<Guid> empty;
        for (const auto& [id, folder] : layers_.folders) {
            if (folder.isEmpty()) empty.push_back(id);
        }
        if (empty.empty()) return;
        for (const auto& id : empty) deleteFolder(id);
    }
}

void Editor::deleteEmptyLayers() {
    std::vector<Guid> empty;
    for (const auto& [id, layer] : layers_.layers.layerById) {
        if (layer.obj_ids.empty()) empty.push_back(id);
    }
    for (const auto& id : empty) deleteLayer(id);
}

void Editor::moveItem(const Guid& itemId, const Guid& newParentId, std::optional<std::size_t> pos) {
    if (itemId.isNull() || itemId == layers_.root_id || newParentId.isNull()) throw Exception("wrong args");
    Header* header = findHeader(itemId);
    if (header == nullptr) throw common::ZvkException("item not found");
    Folder& oldParent = layers_.folders.at(header->parent);
    if (header->parent == newParentId) {
        oldParent.moveChild(itemId, pos);
        return;
    }
    oldParent.eraseChild(itemId);
    layers_.folders.at(newParentId).insertChild(itemId, pos);
    header->parent = newParentId;
}

void Editor::moveObjIds(const std::vector<LayersContainer::ObjectId>& objectIds, const Guid& layerId,
                        const model::Topology& topology, bool withControllers) {
    using Controller = model::behaviour::InterpolationController;
    const auto& objects = topology.objects();
    auto rank = [&](const LayersContainer::ObjectId& id) {
        const auto& byId = objects.get<domain::index::byId>();
        auto found = byId.find(id);
        if (found == byId.end()) {
            throw std::runtime_error(fmt::format("model object({}) not found", id));
        }
        const auto& sequence = objects.get<domain::index::Sequence>();
        return static_cast<int>(objects.indices().project<domain::index::Sequence>(found) - sequence.begin());
    };

    std::unordered_map<LayersContainer::ObjectId, const Controller*> groupOf;
    if (withControllers) {
        for (const auto& holder : topology.behaviours().get<domain::index::Sequence>()) {
            if (typeid(*holder) != typeid(Controller)) {
                continue;
            }
            const auto& controller = static_cast<const Controller&>(*holder);
            for (const auto& member : controller.object_ids) {
                groupOf.insert_or_assign(member, &controller);
            }
        }
    }
    for (const auto& id : objectIds) {
        auto group = groupOf.find(id);
        if (group == groupOf.end()) {
            layers_.layers.changeLayerIdOfObjId(id, layerId, rank);
            continue;
        }
        for (const auto& member : group->second->object_ids) {
            layers_.layers.changeLayerIdOfObjId(member, layerId, rank);
        }
    }
}

void Editor::setLockedForLayer(bool locked, const Guid& layerId) {
    auto found = layers_.layers.layerById.find(layerId);
    if (found == layers_.layers.layerById.end()) throw Exception("layers::Editor::setLocked: layer not found");
    found->second.locked = locked;
}

void Editor::setVisibleForLayer(bool visible, const Guid& layerId) {
    auto found = layers_.layers.layerById.find(layerId);
    if (found == layers_.layers.layerById.end()) throw Exception("layers::Editor::setVisible: layer not found");
    found->second.visible = visible;
}

void Editor::setLockedForItem(bool locked, const Guid& itemId) {
    if (!Viewer(layers_).hasItem(itemId)) throw Exception("layers::Editor::setLocked: layer not found");
    for (const auto& id : Viewer(layers_).allIncludedLayerIds({itemId}, false)) setLockedForLayer(locked, id);
}

void Editor::setVisibleForItem(bool visible, const Guid& itemId) {
    if (!Viewer(layers_).hasItem(itemId)) throw Exception("layers::Editor::setVisible: layer not found");
    for (const auto& id : Viewer(layers_).allIncludedLayerIds({itemId}, false)) setVisibleForLayer(visible, id);
}

void Editor::setName(const std::string& name, const Guid& itemId) {
    Header* header = findHeader(itemId);
    if (header == nullptr) throw common::ZvkException("item not found");
    header->name = name;
}

void Editor::clear() {
    layers_.root_id = Guid();
    layers_.folders.clear();
    layers_.layers.clear();
}

void Editor::setDefault() {
    clear();
    layers_.root_id = Guid::generateGuid();
    Folder root;
    root.header.id = layers_.root_id;
    root.header.name = kDefaultFolderName;
    addNewLayer(kDefaultLayerName, root, std::nullopt);
    layers_.folders.emplace(layers_.root_id, std::move(root));
}

void Editor::normalizeSections(const model::Topology& topology) {
    for (auto& [id, layer] : layers_.layers.layerById) {
        CyclesEditor(layer).normalize();
        layer.normalizeSections(topology);
    }
}

void Editor::normalizeObjects(const model::Topology& topology) {
    std::optional<Guid> target;
    for (const auto& object : topology.objects().get<domain::index::Sequence>()) {
        if (layers_.layers.hasObjId(object.id)) continue;
        if (!target) target = Viewer(layers_).defaultLayerId();
        layers_.layers.insertObjId(object.id, *target);
    }
}

void Editor::normalizeCycles() {
    for (auto& [id, layer] : layers_.layers.layerById) CyclesEditor(layer).normalizeLayout();
}

}  // namespace domain::scene::layers
