#pragma once

// The port groups of a rigid transform input, shared by the matrix and transform nodes.

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/orthogonal_transform.h"
#include "common/math/rotation.h"
#include "domain/scene/rig_node/generator.h"

namespace domain::scene::rig_node::library {

// A position with an Euler-angle rotation.
struct OrthogonalTransformInput {
    BOOST_HANA_DEFINE_STRUCT(OrthogonalTransformInput, (input_t<Eigen::Vector3f>, position),
                             (input_t<math::Rotation>, rotation));

    // The transform read position first; the rotation as its unit quaternion.
    math::OrthogonalTransform mathValue(const at& values) const {
        math::OrthogonalTransform t;
        t.position = values(position);
        t.rotation = values(rotation).toQuaternion();
        return t;
    }
};

// A position with a quaternion, used as stored.
struct OrthogonalTransformInputQuaternion {
    BOOST_HANA_DEFINE_STRUCT(OrthogonalTransformInputQuaternion, (input_t<Eigen::Vector3f>, position),
                             (input_t<Eigen::Quaternionf>, quaternion));

    math::OrthogonalTransform mathValue(const at& values) const {
        math::OrthogonalTransform t;
        t.position = values(position);
        t.rotation = values(quaternion);
        return t;
    }
};

}  // namespace domain::scene::rig_node::library
