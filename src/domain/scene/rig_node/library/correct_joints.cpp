#include <Eigen/Core>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/correct_joints_impl.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Matrix4f;
using Eigen::Vector3f;

struct CorrectJointsFor2SkelSolution {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, MoveVector), (input_t<Vector3f>, Translate),
                                 (input_t<Vector3f>, Rotate), (input_t<Matrix4f>, DriverA),
                                 (input_t<Matrix4f>, BindPoseA), (input_t<Matrix4f>, DriverB),
                                 (input_t<Matrix4f>, BindPoseB));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, OutMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix4f m = detail::correct_joints_impl(
            0.5f, values(input.MoveVector), values(input.Translate), values(input.Rotate), values(input.DriverA),
            values(input.BindPoseA), values(input.DriverB), values(input.BindPoseB));
        values(output.OutMatrix4f) = m;
    }
};

struct CorrectJoints2 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, Blend), (input_t<Vector3f>, MoveVector),
                                 (input_t<Vector3f>, Translate), (input_t<Vector3f>, Rotate),
                                 (input_t<Matrix4f>, DriverA), (input_t<Matrix4f>, BindPoseA),
                                 (input_t<Matrix4f>, DriverB), (input_t<Matrix4f>, BindPoseB));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, OutMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix4f m = detail::correct_joints_impl(
            values(input.Blend), values(input.MoveVector), values(input.Translate), values(input.Rotate),
            values(input.DriverA), values(input.BindPoseA), values(input.DriverB), values(input.BindPoseB));
        values(output.OutMatrix4f) = m;
    }
};

struct CorrectJointsExt {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<bool>, PitchYaw), (input_t<float>, Blend),
                                 (input_t<float>, DirectPower), (input_t<float>, ReversePower),
                                 (input_t<float>, LimitPositive), (input_t<float>, LimitNegative),
                                 (input_t<float>, BoneWeight), (input_t<Matrix4f>, AdditionalBone),
                                 (input_t<Matrix4f>, AdditionalBoneTPose), (input_t<Vector3f>, Translate),
                                 (input_t<Vector3f>, Rotate), (input_t<Matrix4f>, DriverA),
                                 (input_t<Matrix4f>, BindPoseA), (input_t<Matrix4f>, DriverB),
                                 (input_t<Matrix4f>, BindPoseB));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, OutMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix4f m = detail::correct_joints_ext_impl(
            values(input.PitchYaw), values(input.Blend), values(input.DirectPower), values(input.ReversePower),
            values(input.LimitPositive), values(input.LimitNegative), values(input.BoneWeight),
            values(input.AdditionalBone), values(input.AdditionalBoneTPose), values(input.Translate),
            values(input.Rotate), values(input.DriverA), values(input.BindPoseA), values(input.DriverB),
            values(input.BindPoseB));
        values(output.OutMatrix4f) = m;
    }
};

struct PitchYawFor2SkelSolution {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<bool>, PitchYaw), (input_t<float>, DirectPower),
                                 (input_t<float>, ReversePower), (input_t<Matrix4f>, DriverA),
                                 (input_t<Matrix4f>, BindPoseA), (input_t<Matrix4f>, DriverB),
                                 (input_t<Matrix4f>, BindPoseB));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, value), (output_t<Matrix4f>, xform));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto [value, xform] = detail::pitch_yaw_roll_impl(
            values(input.PitchYaw), values(input.DirectPower), values(input.ReversePower), values(input.DriverA),
            values(input.BindPoseA), values(input.DriverB), values(input.BindPoseB));
        // xform first: a failing value slot leaves it written.
        values(output.xform) = xform;
        values(output.value) = value;
    }
};

void init_rig_nodes_correct_joints_for_2_skel(Registry& map) {
    register_node<CorrectJointsFor2SkelSolution, "CorrectJointsFor2SkelSolution">(map);
}

void init_rig_nodes_correct_joints2(Registry& map) {
    register_node<CorrectJoints2, "CorrectJoints2">(map);
}

void init_rig_nodes_correct_joints_ext(Registry& map) {
    register_node<CorrectJointsExt, "CorrectJointsExt">(map);
}

void init_rig_nodes_pitch_yaw_for_2_skel(Registry& map) {
    register_node<PitchYawFor2SkelSolution, "PitchYawFor2SkelSolution">(map);
}

}  // namespace domain::scene::rig_node::library
