#include "domain/scene/model/path_name/path_names.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "common/utils/string_utils.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base_impl.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
using ObjectId = PathObjectId;

// Walks up from the object; include decides which ancestors are listed.
template <class Include>
PathName walkUp(const Topology& topology, const ObjectId& objectId, Include&& include) {
    PathName result;
    result.name = access::model_object::get(objectId, topology).name;
    std::unordered_set<ObjectId> visited{objectId};
    ObjectId current = access::model_object::getParentId(objectId, topology);
    while (!current.isNull()) {
        // A stored file may carry a cycle of parents; stop instead of walking forever.
        if (!visited.insert(current).second) {
            throw std::runtime_error(fmt::format("getPathName: the parents of object {} form a cycle", objectId));
        }
        if (include(current)) result.path.push_back(access::model_object::get(current, topology).name);
        current = access::model_object::getParentId(current, topology);
    }
    std::reverse(result.path.begin(), result.path.end());
    return result;
}

// A forest of named units; each unit's path is built from its parent's, depth first.
template <class Key, class Hash = std::hash<Key>>
struct Forest {
    struct Unit {
        Key parent;
        std::string name;
        std::vector<std::string> path;
        bool hasParent = false;
    };
    std::unordered_map<Key, Unit, Hash> units;

    template <class Include>
    void buildPaths(Include&& include) {
        std::unordered_map<Key, std::vector<Key>, Hash> children;
        std::vector<Key> stack;
        for (const auto& [key, unit] : units) {
            if (unit.hasParent) {
                children[unit.parent].push_back(key);
            } else {
                stack.push_back(key);
            }
        }
        // Units on a cycle are never reached from a root and keep an empty path.
        while (!stack.empty()) {
            const Key key = stack.back();
            stack.pop_back();
            const auto found = children.find(key);
            if (found == children.end()) continue;
            const Unit& parent = units.at(key);
            for (const Key& child : found->second) {
                Unit& unit = units.at(child);
                unit.path = parent.path;
                if (include(key)) unit.path.push_back(parent.name);
                stack.push_back(child);
            }
        }
    }
};
}  // namespace

PathName getPathName(const Topology& topology, const ObjectId& objectId) {
    return walkUp(topology, objectId, [](const ObjectId&) { return true; });
}

PathName getPathName(const Topology& topology, const ObjectId& objectId, const std::type_index& behaviourType) {
    const auto& byTypeAndObject = topology.behaviours().get<index::byTypeAndObjectId>();
    return walkUp(topology, objectId, [&](const ObjectId& ancestor) {
        return byTypeAndObject.find(std::make_pair(behaviourType, ancestor)) != byTypeAndObject.end();
    });
}

PathName getPathName(const Topology& topology, const ObjectId& objectId, const std::string& behaviourTypeName) {
    return getPathName(topology, objectId, BehaviourViewerBaseImpl::getTypeIndex(behaviourTypeName));
}

PathNameMap getPathNames(const std::unordered_set<ObjectId>& objectIds, const Topology& topology,
                         const std::function<bool(const ObjectId&)>& includeAncestor) {
    Forest<ObjectId> forest;
    std::vector<ObjectId> stack(objectIds.begin(), objectIds.end());
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        if (forest.units.count(id) != 0) continue;
        auto& unit = forest.units[id];
        unit.parent = access::model_object::getParentId(id, topology);
        unit.hasParent = !unit.parent.isNull();
        unit.name = access::model_object::get(id, topology).name;
        if (unit.hasParent && objectIds.count(unit.parent) == 0 && forest.units.count(unit.parent) == 0) {
            stack.push_back(unit.parent);
        }
    }
    forest.buildPaths(includeAncestor);
    PathNameMap result;
    for (auto& [id, unit] : forest.units) {
        if (objectIds.count(id) == 0) continue;
        result.emplace(PathName{unit.name, std::move(unit.path)}, id);
    }
    return result;
}

PathNameMap getPathNames(const std::string& behaviourTypeName, const Topology& topology) {
    std::unordered_set<ObjectId> owners;
    const auto& byId = topology.behaviours().get<index::byId>();
    for (const auto& behaviourId : BehaviourViewerBaseImpl::getBehaviours(topology, behaviourTypeName)) {
        owners.insert((*byId.find(behaviourId))->objectId);
    }
    return getPathNames(owners, topology, [&](const ObjectId& id) { return owners.count(id) != 0; });
}

std::unordered_map<std::string, PathName> getPathNames(
    const std::unordered_map<std::string, std::string>& parentByName) {
    Forest<std::string> forest;
    for (const auto& [name, parent] : parentByName) {
        if (!parent.empty() && parentByName.count(parent) == 0) {
            throw std::out_of_range("unordered_map::at: key not found");
        }
        auto& unit = forest.units[name];
        unit.name = name;
        unit.parent = parent;
        unit.hasParent = !parent.empty();
    }
    forest.buildPaths([](const std::string&) { return true; });
    std::unordered_map<std::string, PathName> result;
    for (auto& [name, unit] : forest.units) result.emplace(name, PathName{unit.name, std::move(unit.path)});
    return result;
}

std::unordered_multimap<std::string, PathName> getPathNamesByName(const PathNameMap& pathNames) {
    std::unordered_multimap<std::string, PathName> result;
    for (const auto& [pathName, id] : pathNames) result.emplace(pathName.name, pathName);
    return result;
}

PathName getPathWithoutNamespace(const PathName& pathName) {
    PathName result;
    result.name = common::string::cutBackByLast(pathName.name, ':');
    for (const auto& element : pathName.path) result.path.push_back(common::string::cutBackByLast(element, ':'));
    return result;
}

}  // namespace domain::scene::model
