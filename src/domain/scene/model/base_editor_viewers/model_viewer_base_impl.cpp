#include "domain/scene/model/base_editor_viewers/model_viewer_base_impl.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
const ModelObject* findObject(const Topology& topology, const ModelViewerBaseImpl::ObjectId& objectId) {
    const auto& byId = topology.objects().get<index::byId>();
    const auto found = byId.find(objectId);
    return found == byId.end() ? nullptr : &*found;
}
}  // namespace

std::string ModelViewerBaseImpl::getObjectName(const Topology& topology, const ObjectId& objectId) {
    const ModelObject* object = findObject(topology, objectId);
    if (object == nullptr) {
        throw std::runtime_error(fmt::format("setObjectName: couldn't find object with id {}", objectId));
    }
    return object->name;
}

std::string ModelViewerBaseImpl::getObjectTypeName(const Topology& topology, const ObjectId& objectId) {
    const ModelObject* object = findObject(topology, objectId);
    if (object == nullptr) throw std::runtime_error(fmt::format("Object with id {} doesn't exist", objectId));
    return object->typeName;
}

std::vector<ModelViewerBaseImpl::ObjectId> ModelViewerBaseImpl::getObjects(const Topology& topology) {
    std::vector<ObjectId> ids;
    const auto& sequence = topology.objects().get<index::Sequence>();
    ids.reserve(sequence.size());
    for (const ModelObject& object : sequence) ids.push_back(object.id);
    return ids;
}

std::vector<ModelViewerBaseImpl::ObjectId> ModelViewerBaseImpl::getObjects(const Topology& topology,
                                                                           const std::string& name) {
    auto [begin, end] = topology.objects().get<index::byName>().equal_range(name);
    std::vector<std::pair<std::uint64_t, ObjectId>> ranked;
    for (auto it = begin; it != end; ++it) ranked.emplace_back(access::type_rank::get(it->id, topology), it->id);
    // Insertion order, so the answer does not depend on the hash table.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ObjectId> ids;
    ids.reserve(ranked.size());
    for (const auto& entry : ranked) ids.push_back(entry.second);
    return ids;
}

}  // namespace domain::scene::model
