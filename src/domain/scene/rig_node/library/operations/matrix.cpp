#include <Eigen/Core>
#include <Eigen/Geometry>
#include <Eigen/LU>

#include "common/math/matrix_utils.h"
#include "common/math/orthogonal_transform.h"
#include "common/math/rotation.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using Eigen::Vector4f;

struct Matrix3Mul {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Matrix3f>, m1), (input_t<Matrix3f>, m2));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix3f r = values(input.m1) * values(input.m2);
        values(output.result) = r;
    }
};

struct Matrix4Decompose {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Matrix4f>, matrix));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, position), (output_t<math::Rotation>, rotation),
                                 (output_t<Vector3f>, scale));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [position, rotation, scale] = common::decomposeMatrix(values(input.matrix));
        values(output.position) = position;
        values(output.rotation) = math::Rotation(rotation);
        values(output.scale) = scale;
    }
};

struct Matrix4DecomposeQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Matrix4f>, matrix));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, position), (output_t<Quaternionf>, quaternion),
                                 (output_t<Vector3f>, scale));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [position, rotation, scale] = common::decomposeMatrix(values(input.matrix));
        values(output.position) = position;
        values(output.quaternion) = rotation;
        values(output.scale) = scale;
    }
};

struct Matrix3ComposeFromRows {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, row0), (input_t<Vector3f>, row1),
                                 (input_t<Vector3f>, row2));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix3f>, matrix));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        Matrix3f m;
        m.row(0) = values(input.row0).transpose();
        m.row(1) = values(input.row1).transpose();
        m.row(2) = values(input.row2).transpose();
        values(output.matrix) = m;
    }
};

struct Matrix4ComposeFromRows {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector4f>, row0), (input_t<Vector4f>, row1), (input_t<Vector4f>, row2),
                                 (input_t<Vector4f>, row3));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, matrix));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        Matrix4f m;
        m.row(0) = values(input.row0).transpose();
        m.row(1) = values(input.row1).transpose();
        m.row(2) = values(input.row2).transpose();
        m.row(3) = values(input.row3).transpose();
        values(output.matrix) = m;
    }
};

struct Matrix4Compose {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, position), (input_t<math::Rotation>, rotation),
                                 (input_t<Vector3f>, scale));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, matrix));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const math::OrthogonalTransform t{values(input.position), values(input.rotation).toQuaternion()};
        values(output.matrix) = common::getMatrix4fFromTransformWithScale(t, values(input.scale));
    }
};

struct Matrix4ComposeQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, position), (input_t<Quaternionf>, quaternion),
                                 (input_t<Vector3f>, scale));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, matrix));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const math::OrthogonalTransform t{values(input.position), values(input.quaternion)};
        values(output.matrix) = common::getMatrix4fFromTransformWithScale(t, values(input.scale));
    }
};

struct Transform3dMatrices {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Matrix4f>, parent_matrix), (input_t<Vector3f>, parent_inverse_scale),
                                 (input_t<Vector3f>, local_position), (input_t<math::Rotation>, local_rotation),
                                 (input_t<Vector3f>, local_scale), (input_t<bool>, segment_scale_compensation));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, global_matrix), (output_t<Matrix4f>, inverse_matrix),
                                 (output_t<Vector3f>, inverse_scale));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix4f& parent = values(input.parent_matrix);
        const Vector3f t = values(input.local_position);
        const math::Rotation& rotation = values(input.local_rotation);
        const Vector3f s = values(input.local_scale);
        Matrix4f global;
        if (values(input.segment_scale_compensation)) {
            // The parent's scale is undone on the rotation and scale part only: the
            // translation still follows it.
            const Vector3f c = values(input.parent_inverse_scale);
            const Matrix3f local = c.asDiagonal() * rotation.toRotationMatrix() * s.asDiagonal();
            global = (parent * common::getMatrix4fFromM3AndTranslation(Matrix3f::Identity(), t)) *
                     common::getMatrix4fFromM3AndTranslation(local, Vector3f::Zero());
        } else {
            global = parent * common::getMatrix4fFromTransformWithScale({t, rotation.toQuaternion()}, s);
        }
        const Matrix4f inverse = global.inverse();
        values(output.global_matrix) = global;
        values(output.inverse_matrix) = inverse;
        values(output.inverse_scale) = s.cwiseInverse();
    }
};

void init_rig_nodes_matrix(Registry& map) {
    register_node<Matrix3Mul, "Matrix3Mul">(map);
    register_node<Matrix4Decompose, "Matrix4Decompose">(map);
    register_node<Matrix4DecomposeQuaternion, "Matrix4DecomposeQuaternion">(map);
    register_node<Matrix3ComposeFromRows, "Matrix3ComposeFromRows">(map);
    register_node<Matrix4ComposeFromRows, "Matrix4ComposeFromRows">(map);
    register_node<Matrix4Compose, "Matrix4Compose">(map);
    register_node<Matrix4ComposeQuaternion, "Matrix4ComposeQuaternion">(map);
    register_node<Transform3dMatrices, "Transform3dMatrices">(map);
}

}  // namespace domain::scene::rig_node::library
