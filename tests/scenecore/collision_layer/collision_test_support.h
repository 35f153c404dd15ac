#pragma once

// Names shared by the collision query tests.

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "common/guid.h"
#include "domain/scene/collision/layer/shape.h"
#include "domain/scene/collision/queries/collision_ids.h"

namespace collision = domain::scene::collision;
namespace layer = domain::scene::collision::layer;
using collision::ObjectId;
using Eigen::Quaternionf;
using Eigen::Vector3f;

// A fresh object id.
inline ObjectId newId() {
    return ObjectId(Guid::generateGuid());
}

inline void expectNear(const Eigen::Vector3d& actual, const Eigen::Vector3d& expected, double tolerance) {
    EXPECT_LT((actual - expected).norm(), tolerance) << actual.transpose() << " vs " << expected.transpose();
}
