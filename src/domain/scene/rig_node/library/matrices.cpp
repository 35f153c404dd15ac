#include "domain/scene/rig_node/library/matrices.h"

#include "common/math/matrix_utils.h"
#include "domain/scene/rig_node/library/group_operations.h"
#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Vector3f;

template <Vector3f (*F)(const Matrix4f&, const Vector3f&)>
struct MatrixTemplate {
    using first_port = input_t<Matrix4f>;
    using second_port = input_t<Vector3f>;
    using result_port = output_t<Vector3f>;
    Vector3f operator()(const Matrix4f& first, const Vector3f& second) const { return F(first, second); }
};

template <class Group>
struct WithScale {
    using first_port = Group;
    using second_port = input_t<Vector3f>;
    using result_port = output_t<Matrix4f>;
    Matrix4f operator()(const math::OrthogonalTransform& first, const Vector3f& scale) const {
        return common::getMatrix4fFromTransformWithScale(first, scale);
    }
};

template <class Group>
struct WithoutScale {
    using in_port = Group;
    using result_port = output_t<Matrix4f>;
    Matrix4f operator()(const math::OrthogonalTransform& in) const { return common::getMatrix4fFromTransform(in); }
};

using Matrix4fFromTransformWithScaleAction = WithScale<OrthogonalTransformInput>;
using Matrix4fFromTransformWithScaleQuaternion = WithScale<OrthogonalTransformInputQuaternion>;
using Matrix4fFromTransformAction = WithoutScale<OrthogonalTransformInput>;
using Matrix4fFromTransformActionQuaternion = WithoutScale<OrthogonalTransformInputQuaternion>;

// Eigen's cofactor inverse; a singular matrix gives its infinities and NaNs unchecked.
struct InverseMatrix4fAction {
    using argument_type = Matrix4f;
    using result_type = Matrix4f;
    Matrix4f operator()(const Matrix4f& in) const { return in.inverse(); }
};

struct TransposeMatrix4fAction {
    using argument_type = Matrix4f;
    using result_type = Matrix4f;
    Matrix4f operator()(const Matrix4f& in) const { return in.transpose(); }
};

struct TransposeMatrix3fAction {
    using argument_type = Matrix3f;
    using result_type = Matrix3f;
    Matrix3f operator()(const Matrix3f& in) const { return in.transpose(); }
};

}  // namespace

void init_rig_nodes_matrices(Registry& map) {
    register_node<BinaryGroupOperation<MatrixTemplate<&common::transformPoint>>, "TransformPointMatrix">(map);
    register_node<BinaryGroupOperation<MatrixTemplate<&common::transformVector>>, "TransformVectorMatrix">(map);
    register_node<BinaryGroupOperation<Matrix4fFromTransformWithScaleAction>, "Matrix4fFromTransformWithScale">(map);
    register_node<UnaryGroupOperation<Matrix4fFromTransformAction>, "Matrix4fFromTransform">(map);
    register_node<UnaryOperation<InverseMatrix4fAction>, "InverseMatrix4f">(map);
    register_node<UnaryOperation<TransposeMatrix4fAction>, "TransposeMatrix4f">(map);
    register_node<UnaryOperation<TransposeMatrix3fAction>, "TransposeMatrix3f">(map);
    register_node<UnaryGroupOperation<Matrix4fFromTransformActionQuaternion>, "Matrix4fFromTransformQuaternion">(map);
    register_node<BinaryGroupOperation<Matrix4fFromTransformWithScaleQuaternion>,
                  "Matrix4fFromTransformWithScaleQuaternion">(map);
}

}  // namespace domain::scene::rig_node::library
