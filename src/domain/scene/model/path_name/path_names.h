#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "common/generic_id.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/path_name/path_name.h"

namespace domain::scene::model {

class Topology;

using PathObjectId = common::GenericId<ModelObject>;
// Path name -> object; one entry per object (equal path names keep one object).
using PathNameMap = std::unordered_map<PathName, PathObjectId>;

// The object's path name with every ancestor. Missing objects and objects without a Basic
// fail in the access functions; a cycle of parents throws std::runtime_error.
PathName getPathName(const Topology& topology, const PathObjectId& objectId);
// Only the ancestors carrying a behaviour of that class are listed; the walk passes the others.
PathName getPathName(const Topology& topology, const PathObjectId& objectId, const std::type_index& behaviourType);
// The same with the class found by its registered name.
PathName getPathName(const Topology& topology, const PathObjectId& objectId, const std::string& behaviourTypeName);

// The path names of the given objects; an ancestor's name is listed when includeAncestor
// answers true for it. Ends on cycles, whose members keep an empty path.
PathNameMap getPathNames(const std::unordered_set<PathObjectId>& objectIds, const Topology& topology,
                         const std::function<bool(const PathObjectId&)>& includeAncestor);
// The owners of every behaviour of that class, listing only ancestors among them.
PathNameMap getPathNames(const std::string& behaviourTypeName, const Topology& topology);
// For objects known only by name: name -> parent's name (empty for a top-level object).
// A non-empty parent name that is no key throws std::out_of_range.
std::unordered_map<std::string, PathName> getPathNames(
    const std::unordered_map<std::string, std::string>& parentByName);
// Each path name under its own name.
std::unordered_multimap<std::string, PathName> getPathNamesByName(const PathNameMap& pathNames);
// A copy whose name and path elements keep only their part after the last ":".
PathName getPathWithoutNamespace(const PathName& pathName);

}  // namespace domain::scene::model
