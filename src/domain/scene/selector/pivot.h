#pragma once

#include <optional>
#include <unordered_set>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/entity3d/entity3d_id.h"
#include "domain/scene/entity3d/processor.h"

namespace domain::scene {
class Scene;
}

namespace domain {

class Selector;

// The pivot of the object selection: an optional pivot object and rotation object, the
// top objects of the selection and the values frozen during a rotate or scale gesture.
class Pivot {
public:
    explicit Pivot(Selector& selector) : selector(selector) {}

    // Chooses id as pivot object without rotation object (an undoable "Select pivot" session).
    void select(const scene::Entity3d_id& id);
    // Chooses the pivot and rotation objects; nothing when unchanged or nothing is selected.
    void select_pivot(const scene::Entity3d_id& id, const std::optional<scene::Entity3d_id>& rotationId);
    // Keeps the pivot object and chooses id as rotation object.
    void select_rotation(const scene::Entity3d_id& id);
    // Recomputes the top objects of the selection.
    void recalc_top_object_ids();
    // The ids of the set that lie highest in the selection hierarchy.
    static std::unordered_set<scene::Entity3d_id> get_object_ids(const scene::Scene& scene,
                                                                 const std::unordered_set<scene::Entity3d_id>& ids);

    const scene::entity3d::Processor* getPivotProcessor() const { return pivotProcessor; }
    const scene::entity3d::Processor* getRotationProcessor() const { return rotationProcessor; }
    // The pivot object; null when the pivot follows the selection.
    const scene::Entity3d_id& getPivotId() const { return pivotId; }
    // The rotation object, when chosen.
    const std::optional<scene::Entity3d_id>& getRotationId() const { return rotationId; }
    // The top objects as of the last recomputation.
    const std::unordered_set<scene::Entity3d_id>& getTopObjectIds() const { return topObjectIds; }

    // When set, the pivot position at the current frame (scene units).
    std::optional<Eigen::Vector3f> frozenPosition;
    // When set, the pivot orientation at the current frame.
    std::optional<Eigen::Quaternionf> frozenRotation;

private:
    friend class Selector;

    const scene::entity3d::Processor* pivotProcessor = nullptr;
    const scene::entity3d::Processor* rotationProcessor = nullptr;
    scene::Entity3d_id pivotId;
    std::optional<scene::Entity3d_id> rotationId;
    std::unordered_set<scene::Entity3d_id> topObjectIds;
    Selector& selector;
};

}  // namespace domain
