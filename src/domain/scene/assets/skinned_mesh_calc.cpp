#include "domain/scene/assets/skinned_mesh_calc.h"

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/scene.h"

namespace domain::scene::assets::skinned_mesh_calc {

std::vector<Eigen::Vector3f> calc(const common::geometry::Vector4fList& positions,
                                  const std::vector<std::vector<common::geometry::VertexWeight>>& weights,
                                  const common::geometry::Matrix4fList& inverseBindMatrices,
                                  const Eigen::Matrix4f& bindShapeMatrix,
                                  const common::geometry::Matrix4fList& jointMatrices) {
    if (weights.size() != positions.size()) {
        throw common::ZvkException("skinned_mesh_calc: different weights and positions count");
    }
    if (jointMatrices.size() != inverseBindMatrices.size()) {
        throw common::ZvkException("skinned_mesh_calc: different jointMatrices and inverseBindMatrices count");
    }
    // One skinning matrix per joint slot, the bind shape folded in.
    common::geometry::Matrix4fList skinning(jointMatrices.size());
    for (std::size_t j = 0; j < jointMatrices.size(); ++j) {
        skinning[j] = jointMatrices[j] * inverseBindMatrices[j] * bindShapeMatrix;
    }
    std::vector<Eigen::Vector3f> posed(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Eigen::Vector4f sum = Eigen::Vector4f::Zero();
        for (const auto& influence : weights[i]) {
            // Skin data come from files: a joint slot outside the skin is bad input.
            if (influence.index < 0 || static_cast<std::size_t>(influence.index) >= skinning.size()) {
                throw common::ZvkException(
                    fmt::format("skinned_mesh_calc: joint index {} out of {} joints", influence.index, skinning.size()));
            }
            sum += influence.weight * (skinning[static_cast<std::size_t>(influence.index)] * positions[i]);
        }
        posed[i] = sum.head<3>();
    }
    return posed;
}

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
    return {mesh, skin,
            calc(mesh.geometry.positions, skin.skin.vertices_weights, skin.skin.inverse_bind_matrices, bindShape,
                 joints)};
}

Result calc(const Scene& scene, const common::GenericId<model::ModelObject>& objectId, std::size_t frame) {
    const auto& meshObject =
        model::access::behaviour::get<model::behaviour::MeshObject>(objectId, scene.getTopology());
    return {pose(scene, meshObject, frame).positions};
}

}  // namespace domain::scene::assets::skinned_mesh_calc
