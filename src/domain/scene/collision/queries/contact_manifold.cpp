#include "domain/scene/collision/queries/contact_manifold.h"

#include "domain/scene/collision/layer/face_clipping.h"

namespace domain::scene::collision {

CollideShapeCollectorManifold::CollideShapeCollectorManifold(const layer::PosedShape& shape1,
                                                             const layer::PosedShape& shape2,
                                                             const ManifoldSettings& settings)
    : shape1_(shape1), shape2_(shape2), settings_(settings) {}

void CollideShapeCollectorManifold::addHit(const layer::CollideResult& result) {
    const float length = result.penetration_axis.norm();
    const Eigen::Vector3f n =
        length > 0.0f ? Eigen::Vector3f(result.penetration_axis / length) : Eigen::Vector3f::UnitY();
    Manifold* manifold = nullptr;
    for (Manifold& candidate : manifolds_)
        if (n.dot(candidate.first_normal) >= settings_.contact_normal_cos) {
            manifold = &candidate;
            break;
        }
    if (manifold) {
        manifold->world_normal += n;
        manifold->penetration_depth = std::max(manifold->penetration_depth, result.depth);
    } else {
        Manifold fresh;
        fresh.base_offset = shape1_.com_position;
        fresh.world_normal = n;
        fresh.penetration_depth = result.depth;
        fresh.sub_shape_1 = result.sub_shape_1;
        fresh.sub_shape_2 = result.sub_shape_2;
        fresh.first_normal = n;
        manifolds_.push_back(std::move(fresh));
        manifold = &manifolds_.back();
    }
    layer::ContactPoints points;
    layer::clipFaces(result.contact_on_1, result.contact_on_2, result.penetration_axis,
                     settings_.speculative_contact_distance + 0.001f, result.face_1, result.face_2, points);
    for (std::size_t i = 0; i < points.on_1.size() && manifold->points_on_1.size() < Manifold::max_points; ++i) {
        manifold->points_on_1.push_back(points.on_1[i]);
        manifold->points_on_2.push_back(points.on_2[i]);
    }
}

void collide2ShapesAndFillManifolds(std::vector<CollisionManifold>& out, const layer::PosedShape& shape1,
                                    const layer::PosedShape& shape2, const ObjectId& id1, const ObjectId& id2,
                                    bool secondFirst, const layer::CollideSettings& collideSettings,
                                    const ManifoldSettings& manifoldSettings, float scale) {
    if (!shape1.shape) return;
    CollideShapeCollectorManifold collector(shape1, shape2, manifoldSettings);
    shape2.collideShape(*shape1.shape, shape1.scale, shape1.com_position, shape1.rotation, collideSettings, collector);
    for (const Manifold& manifold : collector.manifolds()) {
        Eigen::Vector3d n = manifold.world_normal.cast<double>();
        if (n.norm() > 0.0) n.normalize();
        CollisionManifold record;
        record.object1 = secondFirst ? id2 : id1;
        record.object2 = secondFirst ? id1 : id2;
        record.normal = secondFirst ? n : Eigen::Vector3d(-n);
        for (const auto& p : manifold.points_on_1) record.points1.push_back(p.cast<double>() / scale);
        for (const auto& p : manifold.points_on_2) record.points2.push_back(p.cast<double>() / scale);
        record.depth = manifold.penetration_depth / scale;
        out.push_back(std::move(record));
    }
}

}  // namespace domain::scene::collision
