#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "domain/scene/merge/paste.h"
#include "domain/scene/merge/simple_scene.h"

namespace domain::scene {
class Scene;
}

namespace domain::scene::parts {

// The kind of a part, the int value of a PartScene's part_type data.
enum class Type : int {
    UpdateGroup = 1,
    Object = 2,
    ObjectGroup = 3,
    SelectedObjects = 4,
};
// Display names of the kinds.
const std::unordered_map<Type, std::string>& typeNames();

// A part's content, immutable once built: inserting reads it, so it serves any number of
// insertions.
class PartCache {
public:
    virtual ~PartCache();
    SimpleScene scene;
};

// A rig-graph group part: its groups-container group and the ids of its content.
class NodeGroupCache : public PartCache {
public:
    ~NodeGroupCache() override;
    hierarchy_update::GroupId group;
    ScenesIds ids;
};

// An objects part: the objects and rig-graph groups the insertion moves into the target group.
class ObjectsCache : public PartCache {
public:
    ~ObjectsCache() override;
    std::vector<common::GenericId<model::ModelObject>> objects;
    std::vector<hierarchy_update::GroupId> object_groups;
};

// The sub-group named "groups container" of the part object's update root group;
// std::runtime_error "The part object {} does not comprise a groups container" when none.
hierarchy_update::GroupId getGroupsContainer(const common::GenericId<model::ModelObject>& partObject,
                                             const model::Topology& topology);

std::shared_ptr<NodeGroupCache> getCacheForGroupContainer(const Scene& scene,
                                                          const common::GenericId<model::ModelObject>& partObject);
std::shared_ptr<PartCache> getCaheForObjectContainer(const Scene& scene,
                                                     const common::GenericId<model::ModelObject>& partObject);
std::shared_ptr<ObjectsCache> getCaheForObjectsContainer(const Scene& scene,
                                                         const common::GenericId<model::ModelObject>& partObject);
std::shared_ptr<ObjectsCache> getCaheForSelectedObjectsContainer(
    const Scene& scene, const common::GenericId<model::ModelObject>& partObject);

// Pastes the cached rig-graph piece into targetGroup.
PastedNodes insertAsUpdateGroupPart(const NodeGroupCache& cache, const hierarchy_update::GroupId& targetGroup,
                                    const PasteTarget& target);
// Pastes the cached object into targetGroup without its PartScene behaviour and part_type
// data; returns the new id of the part object.
common::GenericId<model::ModelObject> insertAsObjectPart(const PartCache& cache,
                                                         common::GenericId<model::ModelObject> partObject,
                                                         const hierarchy_update::GroupId& targetGroup,
                                                         const PasteTarget& target, assets::AssetsManager& assets,
                                                         const layers::Selector* selector);
// Pastes the cache and moves its objects and groups from the target's root group into
// targetGroup; returns their new ids.
std::pair<std::unordered_set<common::GenericId<model::ModelObject>>, std::unordered_set<hierarchy_update::GroupId>>
insertAsObjectsPart(const ObjectsCache& cache, const hierarchy_update::GroupId& targetGroup, const PasteTarget& target,
                    assets::AssetsManager& assets, const layers::Selector* selector);
std::unordered_set<common::GenericId<model::ModelObject>> insertAsSelectedObjectsPart(
    const ObjectsCache& cache, const hierarchy_update::GroupId& targetGroup, const PasteTarget& target,
    assets::AssetsManager& assets, const layers::Selector* selector);

}  // namespace domain::scene::parts
