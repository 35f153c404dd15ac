#pragma once

#include <vector>

#include <Eigen/Core>

#include "common/geometry_attributes.h"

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

}  // namespace domain::scene::assets::skinned_mesh_calc
