#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation_utils.h"
#include "domain/scene/rig_node/library/group_operations.h"
#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/operations/twist.h"
#include "domain/scene/rig_node/library/quaternion_operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;

struct original {
    Quaternionf operator()(const Quaternionf& q) const { return q; }
};
struct inversed {
    Quaternionf operator()(const Quaternionf& q) const { return quaternion_ops::inverse(q); }
};

struct MultInversedQuaternionAction {
    using argument_type = Quaternionf;
    using result_type = Quaternionf;
    Quaternionf operator()(const Quaternionf& first, const Quaternionf& second) const {
        return quaternion_ops::inverse(first) * second;
    }
};

template <class F>
struct QuaternionToMatrixAction {
    using argument_type = Quaternionf;
    using result_type = Eigen::Matrix3f;
    Eigen::Matrix3f operator()(const Quaternionf& in) const { return F{}(in).toRotationMatrix(); }
};

template <class F>
struct CopyQuaternionAction {
    using argument_type = Quaternionf;
    using result_type = Quaternionf;
    Quaternionf operator()(const Quaternionf& in) const { return F{}(in); }
};

struct ExtractAngleActionQuaternion {
    using argument_type = Quaternionf;
    using result_type = float;
    float operator()(const Quaternionf& in) const { return quaternion_ops::angle(in); }
};

struct QuaternionFromVectorsAction {
    using argument_type = Vector3f;
    using result_type = Quaternionf;
    Quaternionf operator()(const Vector3f& first, const Vector3f& second) const {
        return math::getFromTwoVectors(first, second);
    }
};

struct QuaternionVectorAction {
    using first_port = input_t<Quaternionf>;
    using second_port = input_t<Vector3f>;
    using result_port = output_t<Vector3f>;
    Vector3f operator()(const Quaternionf& first, const Vector3f& second) const { return first * second; }
};

struct ExtractAngleAroundAxisActionQuaternion {
    using first_port = input_t<Quaternionf>;
    using second_port = input_t<Vector3f>;
    using result_port = output_t<float>;
    float operator()(const Quaternionf& first, const Vector3f& second) const {
        return quaternion_ops::angle_around_axis(first, second);
    }
};

struct SwingTwistQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, axis), (input_t<Quaternionf>, quaternion));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Quaternionf>, swing), (output_t<Quaternionf>, twist));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [swing, twist] = quaternion_ops::swing_twist(values(input.quaternion), values(input.axis));
        values(output.swing) = swing;
        values(output.twist) = twist;
    }
};

struct TwistSwingQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, axis), (input_t<Quaternionf>, quaternion));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Quaternionf>, swing), (output_t<Quaternionf>, twist));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [twist, swing] = quaternion_ops::twist_swing(values(input.quaternion), values(input.axis));
        values(output.swing) = swing;
        values(output.twist) = twist;
    }
};

struct AngleAxisToQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, axis), (input_t<float>, angle));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Quaternionf>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Quaternionf q = math::quaternionByAngleAxis(values(input.axis), values(input.angle));
        values(output.result) = q;
    }
};

struct AxisTwistQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, twistAxisInput), (input_t<Vector3f>, twistAxisOutput),
                                 (input_t<Quaternionf>, localQuaternionInput),
                                 (input_t<Quaternionf>, inputDefaultInverseValue),
                                 (input_t<Quaternionf>, offsetDefaultValue), (input_t<float>, strength));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Quaternionf>, rotationOffset));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const DataForTwistCalculation data{values(input.localQuaternionInput), values(input.inputDefaultInverseValue),
                                           values(input.offsetDefaultValue),   values(input.twistAxisInput),
                                           values(input.twistAxisOutput),      values(input.strength)};
        const Quaternionf q = twistRotation(data);
        values(output.rotationOffset) = q;
    }
};

}  // namespace

void init_rig_nodes_quaternion(Registry& map) {
    register_node<BinaryOperation<MultInversedQuaternionAction>, "MultInversedQuaternion">(map);
    register_node<UnaryOperation<QuaternionToMatrixAction<original>>, "Quaternion2Matrix">(map);
    register_node<UnaryOperation<QuaternionToMatrixAction<inversed>>, "InverseQuaternion2Matrix">(map);
    // The copier family registered this name first and keeps its entry; this one is discarded.
    register_node<UnaryOperation<CopyQuaternionAction<original>>, "CopyQuaternion">(map);
    register_node<UnaryOperation<CopyQuaternionAction<inversed>>, "InverseQuaternion">(map);
    register_node<UnaryOperation<ExtractAngleActionQuaternion>, "ExtractAngleQuaternion">(map);
    register_node<BinaryOperation<QuaternionFromVectorsAction>, "QuaternionFromVectors">(map);
    register_node<BinaryGroupOperation<QuaternionVectorAction>, "QuaternionVector">(map);
    register_node<BinaryGroupOperation<ExtractAngleAroundAxisActionQuaternion>, "ExtractAngleAroundAxisQuaternion">(
        map);
    register_node<SwingTwistQuaternion, "SwingTwistQuaternion">(map);
    register_node<TwistSwingQuaternion, "TwistSwingQuaternion">(map);
    register_node<AngleAxisToQuaternion, "AngleAxisToQuaternion">(map);
    register_node<AxisTwistQuaternion, "AxisTwistQuaternion">(map);
}

}  // namespace domain::scene::rig_node::library
