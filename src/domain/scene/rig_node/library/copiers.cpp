#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

// result = in, bit for bit: no wrapping of angles, no normalising of quaternions.
template <class T>
struct Copy {
    using argument_type = T;
    using result_type = T;
    T operator()(const T& in) const { return in; }
};

}  // namespace

void init_rig_nodes_copiers(Registry& map) {
    register_node<UnaryOperation<Copy<bool>>, "CopyBool">(map);
    register_node<UnaryOperation<Copy<int>>, "CopyInt">(map);
    register_node<UnaryOperation<Copy<float>>, "CopyFloat">(map);
    register_node<UnaryOperation<Copy<Eigen::Vector3f>>, "CopyVector3f">(map);
    register_node<UnaryOperation<Copy<math::Rotation>>, "CopyRotation">(map);
    register_node<UnaryOperation<Copy<Eigen::Quaternionf>>, "CopyQuaternion">(map);
    register_node<UnaryOperation<Copy<Eigen::Matrix3f>>, "CopyMatrix3f">(map);
    register_node<UnaryOperation<Copy<Eigen::Matrix4f>>, "CopyMatrix4f">(map);
}

}  // namespace domain::scene::rig_node::library
