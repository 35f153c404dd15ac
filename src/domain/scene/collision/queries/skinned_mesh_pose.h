#pragma once

#include <cstddef>
#include <vector>

#include <Eigen/Core>

#include "common/generic_id.h"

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

// Skinning the mesh objects of a scene (the plain calculation is in assets/skinned_mesh_calc.h).
namespace domain::scene::assets::skinned_mesh_calc {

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
