#include "domain/scene/collision/queries/skinned_mesh_pose.h"

#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/skinned_mesh_calc.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/scene.h"

namespace domain::scene::assets::skinned_mesh_calc {

PosedMeshObject pose(const Scene& scene, const model::behaviour::MeshObject& meshObject, std::size_t frame) {
    namespace access = model::access;
    const auto& topology = scene.getTopology();
    const auto& mesh = dynamic_cast<const Mesh&>(scene.getAssetsManager().at(meshObject.mesh));
    const auto& skin = dynamic_cast<const MeshDependency&>(scene.getAssetsManager().at(meshObject.mesh_dependency));
    const model::Data_value_view statics(scene.getStatics());
    const model::Data_value_view values(scene.get_animation().at(frame));
    const model::Data_value_view temporary(scene.getTemporary(), frame);
    // A bind shape matrix kept in static data is read as such.
    const Eigen::Matrix4f bindShape =
        access::data_value_typed::get(meshObject.bindShapeMatrix, topology, statics, values, temporary);
    common::geometry::Matrix4fList joints;
    joints.reserve(meshObject.linked_objects.size());
    for (const auto& linked : meshObject.linked_objects) {
        const auto& joint = access::behaviour::get<model::behaviour::Joint>(linked, topology);
        joints.push_back(access::data_value_typed::get(joint.global_matrix, topology, statics, values, temporary));
    }
    return {
        mesh, skin,
        calc(mesh.geometry.positions, skin.skin.vertices_weights, skin.skin.inverse_bind_matrices, bindShape, joints)};
}

Result calc(const Scene& scene, const common::GenericId<model::ModelObject>& objectId, std::size_t frame) {
    const auto& meshObject = model::access::behaviour::get<model::behaviour::MeshObject>(objectId, scene.getTopology());
    return {pose(scene, meshObject, frame).positions};
}

}  // namespace domain::scene::assets::skinned_mesh_calc
