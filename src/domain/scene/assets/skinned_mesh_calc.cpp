#include "domain/scene/assets/skinned_mesh_calc.h"

#include <fmt/format.h>

#include "common/zvk_exception.h"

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
    // One matrix per joint slot; the bind shape applies to the position first, as each
    // influence's product expects.
    common::geometry::Matrix4fList skinning(jointMatrices.size());
    for (std::size_t j = 0; j < jointMatrices.size(); ++j) {
        skinning[j] = jointMatrices[j] * inverseBindMatrices[j];
    }
    const bool identityBindShape = bindShapeMatrix.isIdentity(0.f);
    std::vector<Eigen::Vector3f> posed(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Eigen::Vector4f q = identityBindShape ? positions[i] : Eigen::Vector4f(bindShapeMatrix * positions[i]);
        Eigen::Vector4f sum = Eigen::Vector4f::Zero();
        for (const auto& influence : weights[i]) {
            // Skin data come from files: a joint slot outside the skin is bad input.
            if (influence.index < 0 || static_cast<std::size_t>(influence.index) >= skinning.size()) {
                throw common::ZvkException(fmt::format("skinned_mesh_calc: joint index {} out of {} joints",
                                                       influence.index, skinning.size()));
            }
            sum.noalias() += influence.weight * (skinning[static_cast<std::size_t>(influence.index)] * q);
        }
        posed[i] = sum.head<3>();
    }
    return posed;
}

}  // namespace domain::scene::assets::skinned_mesh_calc
