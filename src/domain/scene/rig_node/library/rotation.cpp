#include "common/math/rotation.h"

#include <cmath>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation_utils.h"
#include "common/math/two_vector_turn.h"
#include "common/math/vector_utils.h"
#include "domain/scene/rig_node/library/group_operations.h"
#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/operations/twist.h"
#include "domain/scene/rig_node/library/quaternion_operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;
using math::Rotation;

struct original {
    Rotation operator()(const Rotation& r) const { return r; }
};
struct inversed {
    Rotation operator()(const Rotation& r) const { return r.inverse(); }
};

struct MultInversedRotationAction {
    using argument_type = Rotation;
    using result_type = Rotation;
    Rotation operator()(const Rotation& first, const Rotation& second) const { return first.inverse() * second; }
};

template <class F>
struct RotationToMatrixAction {
    using argument_type = Rotation;
    using result_type = Eigen::Matrix3f;
    Eigen::Matrix3f operator()(const Rotation& in) const { return F{}(in).toRotationMatrix(); }
};

template <class F>
struct CopyRotationAction {
    using argument_type = Rotation;
    using result_type = Rotation;
    Rotation operator()(const Rotation& in) const { return F{}(in); }
};

struct ExtractAngleAction {
    using argument_type = Rotation;
    using result_type = float;
    float operator()(const Rotation& in) const { return quaternion_ops::angle(in.toQuaternion()); }
};

struct RotationFromVectorsAction {
    using argument_type = Vector3f;
    using result_type = Rotation;
    Rotation operator()(const Vector3f& first, const Vector3f& second) const {
        return Rotation(math::getFromTwoVectors(first, second));
    }
};

struct RotateVectorAction {
    using first_port = input_t<Rotation>;
    using second_port = input_t<Vector3f>;
    using result_port = output_t<Vector3f>;
    Vector3f operator()(const Rotation& first, const Vector3f& second) const { return first.toQuaternion() * second; }
};

// The angle between two vectors in [0, π]. A zero vector has no direction: 0, as the turn
// between two vectors is none when one is zero, rather than a failure of the whole frame.
struct AngleBetweenVectorsAction {
    using argument_type = Vector3f;
    using result_type = float;
    float operator()(const Vector3f& first, const Vector3f& second) const {
        if (first.norm() * second.norm() <= 0.f) return 0.f;
        return common::angleBetween2Vectors(first, second);
    }
};

struct AngleFromTwoVectorsAroundAxis {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, from), (input_t<Vector3f>, to), (input_t<Vector3f>, axis));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, angle));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float angle =
            math::angleFromTwoVectorsAroundAxis(values(input.from), values(input.to), values(input.axis));
        values(output.angle) = angle;
    }
};

struct ExtractAngleAroundAxisAction {
    using first_port = input_t<Rotation>;
    using second_port = input_t<Vector3f>;
    using result_port = output_t<float>;
    float operator()(const Rotation& first, const Vector3f& second) const {
        return quaternion_ops::angle_around_axis(first.toQuaternion(), second);
    }
};

struct SwingTwist {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, axis), (input_t<Rotation>, rotation));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Rotation>, swing), (output_t<Rotation>, twist));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [swing, twist] =
            quaternion_ops::swing_twist(values(input.rotation).toQuaternion(), values(input.axis));
        values(output.swing) = Rotation(swing);
        values(output.twist) = Rotation(twist);
    }
};

struct TwistSwing {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, axis), (input_t<Rotation>, rotation));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Rotation>, swing), (output_t<Rotation>, twist));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [twist, swing] =
            quaternion_ops::twist_swing(values(input.rotation).toQuaternion(), values(input.axis));
        values(output.swing) = Rotation(swing);
        values(output.twist) = Rotation(twist);
    }
};

struct AngleAxisToRotation {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, axis), (input_t<float>, angle));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Rotation>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Rotation r(math::quaternionByAngleAxis(values(input.axis), values(input.angle)));
        values(output.result) = r;
    }
};

struct AxisTwist {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, twistAxisInput), (input_t<Vector3f>, twistAxisOutput),
                                 (input_t<Rotation>, localRotationInput), (input_t<Rotation>, inputDefaultInverseValue),
                                 (input_t<Rotation>, offsetDefaultValue), (input_t<float>, strength));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Rotation>, rotationOffset));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const DataForTwistCalculation data{values(input.localRotationInput).toQuaternion(),
                                           values(input.inputDefaultInverseValue).toQuaternion(),
                                           values(input.offsetDefaultValue).toQuaternion(),
                                           values(input.twistAxisInput),
                                           values(input.twistAxisOutput),
                                           values(input.strength)};
        const Rotation r(twistRotation(data));
        values(output.rotationOffset) = r;
    }
};

struct RotationToQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Rotation>, r));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Quaternionf>, q));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Quaternionf q = values(input.r).toQuaternion();
        values(output.q) = q;
    }
};

struct QuaternionToRotation {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Quaternionf>, q));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Rotation>, r));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Rotation r(values(input.q));
        values(output.r) = r;
    }
};

// v normalised when it has a length; a zero vector stays zero.
Vector3f normalised(const Vector3f& v) {
    return math::normalizedPacked(v);
}

// Turns the local axis onto to, then about to so that upAxis leans towards up. Degenerate
// inputs (zero to, up along to) take the two-vector turn's own results, unnormalised.
Quaternionf look_at(const Vector3f& to, const Vector3f& up, const Vector3f& axis, const Vector3f& upAxis) {
    const Vector3f t = normalised(to);
    const Quaternionf q1 = quaternion_ops::two_vector_turn(normalised(axis), t);
    // common::projectVectorOnBasicPlane's expression, inline.
    const auto project = [&t](const Vector3f& v) -> Vector3f { return v - t * t.dot(v); };
    const Vector3f u = normalised(project(up));
    const Vector3f k = normalised(project(q1 * upAxis));
    const Quaternionf q2 = quaternion_ops::two_vector_turn(k, u);
    return q2 * q1;
}

struct LookAtRotation {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, to), (input_t<Vector3f>, up), (input_t<Vector3f>, axis),
                                 (input_t<Vector3f>, upAxis));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Rotation>, rotation));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Rotation r(look_at(values(input.to), values(input.up), values(input.axis), values(input.upAxis)));
        values(output.rotation) = r;
    }
};

}  // namespace

void init_rig_nodes_rotation(Registry& map) {
    register_node<BinaryOperation<MultInversedRotationAction>, "MultiplyInversedRotation">(map);
    register_node<UnaryOperation<RotationToMatrixAction<original>>, "Rotation2Matrix">(map);
    // The copier family registered this name first and keeps its entry; this one is discarded.
    register_node<UnaryOperation<CopyRotationAction<original>>, "CopyRotation">(map);
    register_node<UnaryOperation<CopyRotationAction<inversed>>, "InverseRotation">(map);
    register_node<UnaryOperation<RotationToMatrixAction<inversed>>, "InverseRotation2Matrix">(map);
    register_node<UnaryOperation<ExtractAngleAction>, "ExtractAngle">(map);
    register_node<BinaryOperation<RotationFromVectorsAction>, "RotationFromVectors">(map);
    register_node<BinaryGroupOperation<RotateVectorAction>, "RotateVector">(map);
    register_node<BinaryOperation<AngleBetweenVectorsAction>, "AngleBetweenVectors">(map);
    register_node<AngleFromTwoVectorsAroundAxis, "AngleFromTwoVectorsAroundAxis">(map);
    register_node<BinaryGroupOperation<ExtractAngleAroundAxisAction>, "ExtractAngleAroundAxis">(map);
    register_node<SwingTwist, "SwingTwist">(map);
    register_node<TwistSwing, "TwistSwing">(map);
    register_node<AngleAxisToRotation, "AngleAxisToRotation">(map);
    register_node<AxisTwist, "AxisTwist">(map);
    register_node<RotationToQuaternion, "RotationToQuaternion">(map);
    register_node<QuaternionToRotation, "QuaternionToRotation">(map);
    register_node<LookAtRotation, "LookAtRotation">(map);
}

}  // namespace domain::scene::rig_node::library
