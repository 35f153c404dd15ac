#include "domain/scene/collision/queries/convex_hull_mesh.h"

#include <algorithm>

#include <Eigen/Geometry>
#include <fmt/core.h>

#include "common/geometry_attributes.h"
#include "common/zvk_exception.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/collision/layer/convex_hull.h"

namespace domain::scene::collision {

common::geometry::Mesh makeConvexHullMesh(const std::vector<Eigen::Vector3f>& points, float hullTolerance) {
    const layer::ConvexHull hull = layer::buildConvexHull(points, {hullTolerance, 0.05f, 0.05f});
    common::geometry::Mesh mesh;
    for (const auto& p : hull.points) mesh.positions.emplace_back(p.x(), p.y(), p.z(), 1.0f);
    mesh.uvs.emplace_back(0.0f, 0.0f);
    std::int32_t triangle = 0;
    for (const auto& face : hull.faces) {
        for (int i = 1; i + 1 < face.count; ++i) {
            const int corners[3] = {hull.face_indices[face.first], hull.face_indices[face.first + i],
                                    hull.face_indices[face.first + i + 1]};
            // Normals point away from the centre of mass.
            const Eigen::Vector3f a = hull.points[corners[0]] - hull.center_of_mass;
            const Eigen::Vector3f b = hull.points[corners[1]] - hull.center_of_mass;
            const Eigen::Vector3f c = hull.points[corners[2]] - hull.center_of_mass;
            Eigen::Vector3f n = (b - a).cross(c - a).normalized();
            if (n.dot((a + b + c) / 3.0f) < 0.0f) n = -n;
            mesh.normals.emplace_back(n.x(), n.y(), n.z(), 0.0f);
            for (int corner : corners) mesh.vertices.push_back({corner, triangle, 0});
            ++triangle;
        }
    }
    mesh.vertices_in_polygon = 3;
    mesh.flipped_yuvs = false;
    return mesh;
}

void appendWeightedPoints(std::vector<Eigen::Vector3f>& points, const std::vector<Eigen::Vector3f>& posedPositions,
                          const std::vector<std::vector<common::geometry::VertexWeight>>& weights,
                          const std::set<int>& selectedJoints, float weightThreshold,
                          const Eigen::Vector3f& bodyPosition, const Eigen::Quaternionf& rotation) {
    if (weights.size() != posedPositions.size())
        throw common::ZvkException(fmt::format("Skin lists weights of {} vertices, but the mesh has {}", weights.size(),
                                               posedPositions.size()));
    const float lengthSquared = rotation.squaredNorm();
    const Eigen::Quaternionf inverse = lengthSquared > 0.0f
                                           ? Eigen::Quaternionf(rotation.conjugate().coeffs() / lengthSquared)
                                           : Eigen::Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    const Eigen::Matrix3f turn = lengthSquared > 0.0f ? inverse.toRotationMatrix() : Eigen::Matrix3f::Zero();
    for (std::size_t v = 0; v < posedPositions.size(); ++v) {
        const bool taken =
            std::any_of(weights[v].begin(), weights[v].end(), [&](const common::geometry::VertexWeight& w) {
                return selectedJoints.count(w.index) > 0 && w.weight >= weightThreshold;
            });
        if (taken) points.push_back(turn * (posedPositions[v] - bodyPosition));
    }
}

}  // namespace domain::scene::collision

#include <unordered_set>

#include "common/math/rotation.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/skinned_mesh_calc.h"
#include "domain/scene/collision/queries/skinned_mesh_pose.h"
#include "domain/scene/collision/scene_values.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/scene.h"

namespace domain::scene::collision {

std::vector<assets::Mesh> generateConvexMeshesFromRBAndJoints(const Scene& scene, const ObjectId& rbObject,
                                                              const std::vector<ObjectId>& jointObjects,
                                                              float weightThreshold, float hullTolerance) {
    namespace bh = model::behaviour;
    const auto frame = scene.getCurrentFrame(true);
    const auto& topology = scene.getTopology();
    const SceneValues values{topology, scene.getStatics(), frameValuesOf(scene, frame)};
    const auto& rigidBody = model::access::behaviour::get<bh::RigidBody>(rbObject, topology);
    if (jointObjects.empty()) throw common::ZvkException("At least one joint is required");
    std::unordered_set<BehaviourId> joints;
    for (const auto& object : jointObjects)
        joints.insert(model::access::behaviour::get<bh::Joint>(object, topology).id);
    const Eigen::Vector3f bodyPosition = values.get(rigidBody.position);
    const Eigen::Quaternionf bodyRotation = values.get(rigidBody.rotation).toQuaternion();

    std::vector<Eigen::Vector3f> points;
    forEachBehaviour<bh::MeshObject>(topology, [&](const bh::MeshObject& meshObject) {
        (void)dynamic_cast<const assets::Mesh&>(scene.getAssetsManager().at(meshObject.mesh));
        std::set<int> selected;
        for (std::size_t k = 0; k < meshObject.linked_objects.size(); ++k) {
            const auto* joint = findBehaviour<bh::Joint>(meshObject.linked_objects[k], topology);
            if (joint != nullptr && joints.count(joint->id)) selected.insert(static_cast<int>(k));
        }
        if (selected.empty()) return;
        const auto posed = assets::skinned_mesh_calc::pose(scene, meshObject, frame);
        appendWeightedPoints(points, posed.positions, posed.skin.skin.vertices_weights, selected, weightThreshold,
                             bodyPosition, bodyRotation);
    });
    std::vector<assets::Mesh> result;
    result.emplace_back(makeConvexHullMesh(points, hullTolerance));
    return result;
}

}  // namespace domain::scene::collision
