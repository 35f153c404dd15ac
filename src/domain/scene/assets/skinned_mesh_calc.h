#pragma once

#include <vector>

#include <Eigen/Core>

#include "common/generic_id.h"
#include "common/geometry_attributes.h"

namespace domain::scene {
class Scene;
}
namespace domain::scene::model {
struct ModelObject;
namespace behaviour {
class MeshObject;
}
}  // namespace domain::scene::model
namespace domain::scene::assets {
class Mesh;
class MeshDependency;
}  // namespace domain::scene::assets

namespace domain::scene::assets::skinned_mesh_calc {

// The posed position of every mesh position: the sum over its influences (joint j,
// weight w) of w * jointMatrices[j] * inverseBindMatrices[j] * bindShapeMatrix * p.
// positions: model space, w = 1; weights: one influence list per position;
// jointMatrices: the joints' current global matrices in joint-slot order.
// Throws common::ZvkException when the weight lists and positions, or the joint and
// inverse bind matrices, differ in number, or when an influence names no joint slot.
std::vector<Eigen::Vector3f> calc(const common::geometry::Vector4fList& positions,
                                  const std::vector<std::vector<common::geometry::VertexWeight>>& weights,
                                  const common::geometry::Matrix4fList& inverseBindMatrices,
                                  const Eigen::Matrix4f& bindShapeMatrix,
                                  const common::geometry::Matrix4fList& jointMatrices);

// The skinned positions of a mesh object.
struct Result {
    // One posed position per mesh position, in the mesh's position order.
    std::vector<Eigen::Vector3f> positions;
};

// A mesh object's assets and its positions posed at a frame.
struct PosedMeshObject {
    // The mesh asset.
    const Mesh& mesh;
    // The skin asset.
    const MeshDependency& skin;
    // One posed position per mesh position.
    std::vector<Eigen::Vector3f> positions;
};

// Poses meshObject at frame of scene: its mesh and skin assets, its bind shape matrix and the global
// matrices of its linked objects' Joint behaviours (identity while null); static data are read from the
// statics, animated data from the frame, temporary data from the scene's temporary values. Throws
// common::ZvkException for a missing asset or Joint, std::bad_cast for an asset of another kind,
// std::out_of_range for a frame outside the animation, and the errors of the plain calc.
PosedMeshObject pose(const Scene& scene, const model::behaviour::MeshObject& meshObject, std::size_t frame);

// The skinned positions of the MeshObject of objectId at frame; errors as pose, and common::ZvkException
// for an object without MeshObject.
Result calc(const Scene& scene, const common::GenericId<model::ModelObject>& objectId, std::size_t frame);

}  // namespace domain::scene::assets::skinned_mesh_calc
