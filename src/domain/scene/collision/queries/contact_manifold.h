#pragma once

#include <vector>

#include <Eigen/Core>

#include "domain/scene/collision/layer/posed_shape.h"
#include "domain/scene/collision/queries/collision_ids.h"

namespace domain::scene::collision {

// Contact directions and depth, in scene units, of two objects that touch.
struct CollisionManifold {
    // The object whose way out of the collision normal gives.
    ObjectId object1;
    // The other object; null for the floor.
    ObjectId object2;
    // Unit direction in which object1 has to move to leave the collision (world frame).
    Eigen::Vector3d normal = Eigen::Vector3d::UnitY();
    // Contact points on the first shape of the tested pair, in scene units.
    std::vector<Eigen::Vector3d> points1;
    // Contact points on the second shape of the tested pair, in scene units.
    std::vector<Eigen::Vector3d> points2;
    // Penetration depth, in scene units.
    double depth = 0.0;
};

// How contacts are grouped into manifolds (physics units).
struct ManifoldSettings {
    // Cosine of the largest angle between two normals of one manifold (5 degrees).
    float contact_normal_cos = 0.9961947f;
    // Contact points this far apart along the normal still count; the clipping allows 0.001 more.
    float speculative_contact_distance = 0.02f;
};

// The working record of one manifold, in the physics frame.
struct Manifold {
    // Most contact points one manifold keeps on each side.
    static constexpr std::size_t max_points = 64;

    // Centre of mass of shape 1 when the manifold was started.
    Eigen::Vector3f base_offset = Eigen::Vector3f::Zero();
    // Sum of the unit normals of the manifold's contacts (not normalised).
    Eigen::Vector3f world_normal = Eigen::Vector3f::UnitY();
    // Deepest penetration of the manifold's contacts.
    float penetration_depth = 0.0f;
    // Part of shape 1 of the first contact.
    layer::SubShapeId sub_shape_1;
    // Part of shape 2 of the first contact.
    layer::SubShapeId sub_shape_2;
    // Contact points on shape 1 (world space).
    std::vector<Eigen::Vector3f> points_on_1;
    // Contact points on shape 2 (world space), pairwise with points_on_1.
    std::vector<Eigen::Vector3f> points_on_2;
    // The unit normal that started the manifold.
    Eigen::Vector3f first_normal = Eigen::Vector3f::UnitY();
};

// Gathers contacts into manifolds the way a physics step does: contacts whose normals are within the
// settings' angle share a manifold, and each contact's supporting faces are clipped into points.
class CollideShapeCollectorManifold : public layer::CollideCollector {
public:
    CollideShapeCollectorManifold(const layer::PosedShape& shape1, const layer::PosedShape& shape2,
                                  const ManifoldSettings& settings);

    // One contact of shape 1 against shape 2.
    void addHit(const layer::CollideResult& result) override;

    // The manifolds found, in order.
    const std::vector<Manifold>& manifolds() const { return manifolds_; }

private:
    const layer::PosedShape& shape1_;
    const layer::PosedShape& shape2_;
    const ManifoldSettings& settings_;
    std::vector<Manifold> manifolds_;
};

// Tests shape1 against shape2 and appends one manifold per contact direction to out, in scene units
// (physics units divided by scale). With secondFirst, object1 is id2 and the normal points from shape1
// towards shape2; otherwise object1 is id1 and the normal points from shape2 towards shape1. points1 lie on
// shape1 either way.
void collide2ShapesAndFillManifolds(std::vector<CollisionManifold>& out, const layer::PosedShape& shape1,
                                    const layer::PosedShape& shape2, const ObjectId& id1, const ObjectId& id2,
                                    bool secondFirst, const layer::CollideSettings& collideSettings,
                                    const ManifoldSettings& manifoldSettings, float scale);

}  // namespace domain::scene::collision
