#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <Eigen/Core>

#include "domain/scene/collision/queries/posed_shapes.h"

namespace domain::scene::collision {

// Where a query touches or nearly touches a collider, in scene units.
struct CollisionInfoForObject {
    // The collider touched; empty for the floor.
    std::optional<ObjectId> object;
    // Unit direction in which the queried point or object has to move to leave the collider.
    Eigen::Vector3d normal = Eigen::Vector3d::UnitY();
    // The contact point on the collider's surface.
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    // How deep the query is inside; negative when it is apart by that distance.
    double depth = 0.0;
    // The collider's collision type; 0 for the floor and for colliders without one.
    int collision_type = 0;
};

// The collision type of a collider (its collision material's type, 0 without one).
using CollisionTypeOf = std::function<int(const ObjectId&)>;

// Keeps the deepest contact it is given; an equal depth replaces the kept one.
class CollideShapeCollectorImpl : public layer::CollideCollector {
public:
    void addHit(const layer::CollideResult& result) override;

    // Whether a contact was given.
    bool had_hit = false;
    // The deepest contact.
    layer::CollideResult hit;
};

// The deepest contact of a sphere with the posed shapes.
struct PointContact {
    // Whether there is one.
    bool had_hit = false;
    // The contact; the sphere is shape 1 (physics frame).
    layer::CollideResult result;
    // The collider's object.
    ObjectId object;
};

// The answer of the floor to a sphere of radius around point (scene units).
CollisionInfoForObject floorAnswer(const Eigen::Vector3f& point, float radius);

// The deepest contact of the sphere of radius * scale around point (physics frame) with the posed shapes,
// searching up to maxSeparation apart; a nearer separated collider narrows the search for later ones.
// Throws common::ZvkException for a radius that makes no sphere.
PointContact getFirstCollisionOrDistanceWithPoint(const PosedShapes& posed, const Eigen::Vector3f& point, float radius,
                                                  float scale, float maxSeparation);

// Fills info and returns true when the sphere of radius around point (scene units) touches the floor (when
// withFloor) or one of the posed shapes; the floor is tested first and wins.
bool getFirstCollisionWithPoint(CollisionInfoForObject& info, const PosedShapes& posed, float scale,
                                const Eigen::Vector3f& point, float radius, bool withFloor,
                                const CollisionTypeOf& collisionType);

// Like getFirstCollisionWithPoint, but also answers for colliders up to maxDistance (physics units) away:
// the deepest or nearest answer of the floor and the posed shapes. The floor's depth counts the radius
// like a collider's.
bool getMinDistanceToPoint(CollisionInfoForObject& info, const PosedShapes& posed, float scale,
                           const Eigen::Vector3f& point, float radius, bool withFloor, float maxDistance,
                           const CollisionTypeOf& collisionType);

// The contacts of the posed object's shape with each of others (leaving out object itself), one answer
// per touching other, in the order of others.
std::vector<CollisionInfoForObject> getAllCollisionForPosedObject(const ObjectId& object,
                                                                  const layer::PosedShape& objectShape,
                                                                  const PosedShapes& others, float scale,
                                                                  const CollisionTypeOf& collisionType);

}  // namespace domain::scene::collision
