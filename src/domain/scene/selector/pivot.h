#pragma once

#include <functional>
#include <optional>
#include <unordered_set>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/entity3d/entity3d_id.h"
#include "domain/scene/entity3d/interfaces/object_enums.h"
#include "domain/scene/entity3d/processor.h"
#include "domain/scene/state.h"

namespace domain::scene {
class Scene;
}

namespace domain {

class Selector;

// The pivot of the object selection: an optional pivot object and rotation object, the
// top objects of the selection and the values frozen during a rotate or scale gesture.
class Pivot {
public:
    // Options of an orientation query; unset fields come from the scene.
    struct Rotation {
        // Default: the current frame.
        std::optional<std::uint64_t> frame;
        std::optional<scene::State::Pivot> pivotMode;
        std::optional<scene::State::Coordinate> coordinate;
        // Default: no axis counts as locked.
        std::optional<scene::entity3d::interfaces::ManipulationMode> manipulationMode;
    };
    using PositionOf = std::function<Eigen::Vector3f(const scene::Entity3d_id&)>;

    explicit Pivot(Selector& selector) : selector_(selector) {}

    // The pivot position (scene units) at the current frame, or at frame, in the scene's or
    // the given pivot mode (Fixed: always at the current frame).
    Eigen::Vector3f position() const;
    Eigen::Vector3f position(std::uint64_t frame) const;
    Eigen::Vector3f position(std::uint64_t frame, scene::State::Pivot mode) const;
    // The pivot orientation; unset options come from the scene.
    Eigen::Quaternionf rotation() const;
    Eigen::Quaternionf rotation(std::uint64_t frame) const;
    Eigen::Quaternionf rotation(std::uint64_t frame, scene::State::Pivot mode) const;
    Eigen::Quaternionf rotation(std::uint64_t frame, scene::State::Pivot mode,
                                scene::State::Coordinate coordinate) const;
    Eigen::Quaternionf rotation(const Rotation& options) const;
    // The orientation that the object's PivotCustomization gives at frame; unset without one.
    std::optional<Eigen::Quaternionf> customRotation(std::uint64_t frame, const scene::Entity3d_id& id) const;
    // The mean of the finite positions of ids; NaN components when none is finite.
    static Eigen::Vector3f center_of_objects(const std::unordered_set<scene::Entity3d_id>& ids,
                                             const PositionOf& positionOf);
    Eigen::Vector3f center_of_top_objects(const PositionOf& positionOf) const;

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

    const scene::entity3d::Processor* getPivotProcessor() const { return pivotProcessor_; }
    const scene::entity3d::Processor* getRotationProcessor() const { return rotationProcessor_; }
    // The pivot object; null when the pivot follows the selection.
    const scene::Entity3d_id& getPivotId() const { return pivotId_; }
    // The rotation object, when chosen.
    const std::optional<scene::Entity3d_id>& getRotationId() const { return rotationId_; }
    // The top objects as of the last recomputation.
    const std::unordered_set<scene::Entity3d_id>& getTopObjectIds() const { return topObjectIds_; }

    // When set, the pivot position at the current frame (scene units).
    std::optional<Eigen::Vector3f> frozenPosition;
    // When set, the pivot orientation at the current frame.
    std::optional<Eigen::Quaternionf> frozenRotation;

private:
    friend class Selector;

    const scene::entity3d::Processor* pivotProcessor_ = nullptr;
    const scene::entity3d::Processor* rotationProcessor_ = nullptr;
    scene::Entity3d_id pivotId_;
    std::optional<scene::Entity3d_id> rotationId_;
    std::unordered_set<scene::Entity3d_id> topObjectIds_;
    Selector& selector_;
};

}  // namespace domain
