// The quaternion, rotation, matrix and transform node families against SciPy's Rotation and
// NumPy, and their degenerate cases.

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/math/rotation.h"
#include "domain/scene/rig_node/library/operations/twist.h"
#include "node_world.h"
#include "python_reference.h"

namespace rig_node_test {
namespace {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using math::Rotation;
using Values = std::vector<model::DataValue>;

constexpr float pi_f = std::numbers::pi_v<float>;
const float s45 = std::sqrt(0.5f);
const Vector3f kX = Vector3f::UnitX(), kY = Vector3f::UnitY(), kZ = Vector3f::UnitZ(), kZero = Vector3f::Zero();

// ---------------------------------------------------------------------------------------
// Random cases against SciPy and NumPy.

enum class Kind { Euler, Quat, Vec, Axis, Angle, Pos, Scale, Mat4 };

struct Generator {
    std::mt19937 random{30};
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    float normal() { return std::normal_distribution<float>(0.f, 1.f)(random); }
    Vector3f vec(float r) { return {uniform(-r, r), uniform(-r, r), uniform(-r, r)}; }

    model::DataValue make(Kind kind) {
        switch (kind) {
            case Kind::Euler:
                return Rotation(vec(pi_f));
            case Kind::Quat: {
                Quaternionf q(normal(), normal(), normal(), normal());
                q.normalize();
                return q;
            }
            case Kind::Vec:
                return vec(2.f);
            case Kind::Axis:
                return Vector3f(Vector3f(normal(), normal(), normal()).normalized());
            case Kind::Angle:
                return uniform(-pi_f, pi_f);
            case Kind::Pos:
                return vec(5.f);
            case Kind::Scale:
                return Vector3f(uniform(0.2f, 3.f), uniform(0.2f, 3.f), uniform(0.2f, 3.f));
            case Kind::Mat4:
                return Matrix4f(Matrix4f::Random() + 3.f * Matrix4f::Identity());
        }
        return {};
    }
};

// Flattened for Python: quaternions x, y, z, w; matrices row by row; rotations as angles.
void flatten(const model::DataValue& value, std::vector<float>& out) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, float>) {
                out.push_back(v);
            } else if constexpr (std::is_same_v<V, Vector3f>) {
                out.insert(out.end(), {v.x(), v.y(), v.z()});
            } else if constexpr (std::is_same_v<V, Rotation>) {
                out.insert(out.end(), {v.angles().x(), v.angles().y(), v.angles().z()});
            } else if constexpr (std::is_same_v<V, Quaternionf>) {
                out.insert(out.end(), {v.x(), v.y(), v.z(), v.w()});
            } else if constexpr (std::is_same_v<V, Matrix3f> || std::is_same_v<V, Matrix4f>) {
                for (int i = 0; i < v.rows(); ++i) {
                    for (int j = 0; j < v.cols(); ++j) out.push_back(v(i, j));
                }
            } else {
                ADD_FAILURE() << "unexpected value type";
            }
        },
        value);
}

// A rotation-valued output as its rotation matrix, row by row; other values as flatten.
void as_compared(const model::DataValue& value, std::vector<float>& out) {
    if (const auto* r = std::get_if<Rotation>(&value)) {
        flatten(Matrix3f(r->toRotationMatrix()), out);
    } else if (const auto* q = std::get_if<Quaternionf>(&value)) {
        flatten(Matrix3f(q->toRotationMatrix()), out);
    } else {
        flatten(value, out);
    }
}

struct Operation {
    // The key of the Python reference.
    const char* op;
    const char* node;
    std::vector<Kind> inputs;
    // Python receives the node's outputs after its inputs and returns residuals expected 0.
    bool residual = false;
    float tolerance = 2e-4f;
};

const char* const kReference = R"PY(
import sys
import numpy as np
from scipy.spatial.transform import Rotation as R

def E(a): return R.from_euler('XYZ', a)
def Q(a): return R.from_quat(a)
def M(r): return list(r.as_matrix().ravel())
def unit(v):
    n = np.linalg.norm(v)
    return v / n if n > 0 else v

def transforms(f, rot):
    def run(a):
        pa, ra, pb, rb = a[0:3], rot(a, 3), a[3 + W[rot]:6 + W[rot]], rot(a, 6 + W[rot])
        p, r = f(pa, ra, pb, rb)
        return list(p) + M(r)
    return run

def points(f, rot):
    def run(a):
        v, p, r = a[0:3], a[3:6], rot(a, 6)
        return list(f(p, r, v))
    return run

def euler_at(a, i): return E(a[i:i + 3])
def quat_at(a, i): return Q(a[i:i + 4])
W = {euler_at: 3, quat_at: 4}

def swing_twist(rot, twist_first):
    def run(a):
        axis, r = a[0:3], rot(a, 3)
        k = 3 + W[rot]
        swing, twist = rot(a, k), rot(a, k + W[rot])
        product = twist * swing if twist_first else swing * twist
        res = list(np.array(M(product)) - np.array(M(r)))
        return res + list(np.cross(twist.as_rotvec(), axis))
    return run

def triangle(a):
    p1, p2, p3 = a[0:3], a[3:6], a[6:9]
    e = p2 - p1
    u = unit(e)
    n = unit(np.cross(e, p3 - p1))
    b = unit(np.cross(u, n))
    return list(p1) + list(np.column_stack([-b, n, u]).ravel())

def matrix(p, r, s=np.ones(3)):
    m = np.eye(4)
    m[:3, :3] = r.as_matrix() @ np.diag(s)
    m[:3, 3] = p
    return list(m.ravel())

def axis_twist(a):
    ain, aout, local, default_inv, offset, strength = a[0:3], a[3:6], a[6:10], a[10:14], a[14:18], a[18]
    p = Q(local) * Q(default_inv)
    x, y, z, w = p.as_quat()
    d = np.dot([x, y, z], unit(ain))
    theta = 2 * np.arctan2(abs(d), abs(w)) * (1 if d * w >= 0 else -1)
    h = strength * theta / 2
    return M(R.from_quat(list(aout * np.sin(h)) + [np.cos(h)]) * Q(offset))

def signed_angle(a):
    f, t, axis = a[0:3], a[3:6], a[6:9]
    pf, pt = f - axis * np.dot(axis, f), t - axis * np.dot(axis, t)
    return [np.arctan2(np.dot(np.cross(pf, pt), axis), np.dot(pf, pt))]

def turned_onto(rot):
    def run(a):
        f, t, r = a[0:3], a[3:6], rot(a, 6)
        return list(r.apply(unit(f)) - unit(t))
    return run

F = {
    'euler': lambda a: M(E(a[0:3])),
    'rot_matrix': lambda a: M(E(a[0:3])),
    'inv_rot': lambda a: M(E(a[0:3]).inv()),
    'mul_inv_rot': lambda a: M(E(a[0:3]).inv() * E(a[3:6])),
    'quat_to_rot': lambda a: M(Q(a[0:4])),
    'quat_matrix': lambda a: M(Q(a[0:4])),
    'inv_quat': lambda a: M(Q(a[0:4]).inv()),
    'mul_inv_quat': lambda a: M(Q(a[0:4]).inv() * Q(a[4:8])),
    'angle': lambda a: [E(a[0:3]).magnitude()],
    'angle_quat': lambda a: [Q(a[0:4]).magnitude()],
    'angle_about_rot': lambda a: [np.dot(E(a[0:3]).as_rotvec(), unit(a[3:6]))],
    'angle_about_quat': lambda a: [np.dot(Q(a[0:4]).as_rotvec(), unit(a[4:7]))],
    'rotate_rot': lambda a: list(E(a[0:3]).apply(a[3:6])),
    'rotate_quat': lambda a: list(Q(a[0:4]).apply(a[4:7])),
    'swing_twist_rot': swing_twist(euler_at, False),
    'twist_swing_rot': swing_twist(euler_at, True),
    'swing_twist_quat': swing_twist(quat_at, False),
    'twist_swing_quat': swing_twist(quat_at, True),
    'angle_axis_quat': lambda a: M(R.from_rotvec(a[0:3] * a[3])),
    'angle_axis_rot': lambda a: M(R.from_rotvec(a[0:3] * a[3])),
    'axis_twist_quat': axis_twist,
    'angle_between': lambda a: [np.arccos(np.clip(np.dot(unit(a[0:3]), unit(a[3:6])), -1, 1))],
    'signed_angle': signed_angle,
    'from_vectors_rot': turned_onto(euler_at),
    'from_vectors_quat': turned_onto(quat_at),
    'combine': transforms(lambda pa, ra, pb, rb: (pa + ra.apply(pb), ra * rb), euler_at),
    'difference': transforms(lambda pa, ra, pb, rb: (ra.inv().apply(pb - pa), ra.inv() * rb), euler_at),
    'shift': transforms(lambda pa, ra, pb, rb: (pa + pb, ra * rb), euler_at),
    'shift_from': transforms(lambda pa, ra, pb, rb: (pb - pa, rb * ra.inv()), euler_at),
    'point': points(lambda p, r, v: p + r.apply(v), euler_at),
    'inverse_point': points(lambda p, r, v: r.inv().apply(v - p), euler_at),
    'combine_q': transforms(lambda pa, ra, pb, rb: (pa + ra.apply(pb), ra * rb), quat_at),
    'difference_q': transforms(lambda pa, ra, pb, rb: (ra.inv().apply(pb - pa), ra.inv() * rb), quat_at),
    'shift_q': transforms(lambda pa, ra, pb, rb: (pa + pb, ra * rb), quat_at),
    'shift_from_q': transforms(lambda pa, ra, pb, rb: (pb - pa, rb * ra.inv()), quat_at),
    'point_q': points(lambda p, r, v: p + r.apply(v), quat_at),
    'inverse_point_q': points(lambda p, r, v: r.inv().apply(v - p), quat_at),
    'triangle': triangle,
    'triangle_rot': lambda a: triangle(a)[3:],
    'inverse_matrix': lambda a: list(np.linalg.inv(a[0:16].reshape(4, 4)).ravel()),
    'transpose_matrix': lambda a: list(a[0:16].reshape(4, 4).T.ravel()),
    'matrix_point': lambda a: list((a[0:16].reshape(4, 4) @ np.append(a[16:19], 1))[:3]),
    'matrix_vector': lambda a: list((a[0:16].reshape(4, 4) @ np.append(a[16:19], 0))[:3]),
    'matrix_scale': lambda a: matrix(a[0:3], E(a[3:6]), a[6:9]),
    'matrix': lambda a: matrix(a[0:3], E(a[3:6])),
    'matrix_q': lambda a: matrix(a[0:3], Q(a[3:7])),
    'matrix_scale_q': lambda a: matrix(a[0:3], Q(a[3:7]), a[7:10]),
}
for line in open(sys.argv[1]):
    op, *values = line.split()
    out = F[op](np.array([float(v) for v in values], dtype=np.float64))
    print(' '.join('%.9g' % float(v) for v in out))
)PY";

TEST(RigNodeRotationFamilies, RandomCasesMatchSciPyAndNumPy) {
    using K = Kind;
    const std::vector<Operation> operations{
        {"euler", "RotationToQuaternion", {K::Euler}},
        {"rot_matrix", "Rotation2Matrix", {K::Euler}},
        {"inv_rot", "InverseRotation", {K::Euler}},
        {"inv_rot", "InverseRotation2Matrix", {K::Euler}},
        {"mul_inv_rot", "MultiplyInversedRotation", {K::Euler, K::Euler}},
        {"quat_to_rot", "QuaternionToRotation", {K::Quat}},
        {"quat_matrix", "Quaternion2Matrix", {K::Quat}},
        {"inv_quat", "InverseQuaternion", {K::Quat}},
        {"inv_quat", "InverseQuaternion2Matrix", {K::Quat}},
        {"mul_inv_quat", "MultInversedQuaternion", {K::Quat, K::Quat}},
        {"angle", "ExtractAngle", {K::Euler}},
        {"angle_quat", "ExtractAngleQuaternion", {K::Quat}},
        {"angle_about_rot", "ExtractAngleAroundAxis", {K::Euler, K::Vec}},
        {"angle_about_quat", "ExtractAngleAroundAxisQuaternion", {K::Quat, K::Vec}},
        {"rotate_rot", "RotateVector", {K::Euler, K::Vec}},
        {"rotate_quat", "QuaternionVector", {K::Quat, K::Vec}},
        {"swing_twist_rot", "SwingTwist", {K::Axis, K::Euler}, true},
        {"twist_swing_rot", "TwistSwing", {K::Axis, K::Euler}, true},
        {"swing_twist_quat", "SwingTwistQuaternion", {K::Axis, K::Quat}, true},
        {"twist_swing_quat", "TwistSwingQuaternion", {K::Axis, K::Quat}, true},
        {"angle_axis_quat", "AngleAxisToQuaternion", {K::Axis, K::Angle}},
        {"angle_axis_rot", "AngleAxisToRotation", {K::Axis, K::Angle}},
        {"axis_twist_quat", "AxisTwistQuaternion", {K::Axis, K::Axis, K::Quat, K::Quat, K::Quat, K::Angle}},
        // acos loses precision next to 0 and π in single precision.
        {"angle_between", "AngleBetweenVectors", {K::Vec, K::Vec}, false, 2e-3f},
        {"signed_angle", "AngleFromTwoVectorsAroundAxis", {K::Vec, K::Vec, K::Axis}, false, 1e-3f},
        {"from_vectors_rot", "RotationFromVectors", {K::Vec, K::Vec}, true},
        {"from_vectors_quat", "QuaternionFromVectors", {K::Vec, K::Vec}, true},
        {"combine", "CombineTransforms", {K::Pos, K::Euler, K::Pos, K::Euler}},
        {"difference", "TransformsDifference", {K::Pos, K::Euler, K::Pos, K::Euler}},
        {"shift", "ShiftTransform", {K::Pos, K::Euler, K::Pos, K::Euler}},
        {"shift_from", "ShiftFromTransforms", {K::Pos, K::Euler, K::Pos, K::Euler}},
        {"point", "TransformPoint", {K::Pos, K::Pos, K::Euler}},
        {"inverse_point", "InverseTransformPoint", {K::Pos, K::Pos, K::Euler}},
        {"combine_q", "CombineTransformsQuaternion", {K::Pos, K::Quat, K::Pos, K::Quat}},
        {"difference_q", "TransformsDifferenceQuaternion", {K::Pos, K::Quat, K::Pos, K::Quat}},
        {"shift_q", "ShiftTransformQuaternion", {K::Pos, K::Quat, K::Pos, K::Quat}},
        {"shift_from_q", "ShiftFromTransformsQuaternion", {K::Pos, K::Quat, K::Pos, K::Quat}},
        {"point_q", "TransformPointQuaternion", {K::Pos, K::Pos, K::Quat}},
        {"inverse_point_q", "InverseTransformPointQuaternion", {K::Pos, K::Pos, K::Quat}},
        {"triangle", "TransformFromPositions", {K::Pos, K::Pos, K::Pos}},
        {"triangle", "TransformFromPositionsQuaternion", {K::Pos, K::Pos, K::Pos}},
        {"triangle_rot", "RotationFromPositions", {K::Pos, K::Pos, K::Pos}},
        {"triangle_rot", "RotationFromPositionsQuaternion", {K::Pos, K::Pos, K::Pos}},
        {"inverse_matrix", "InverseMatrix4f", {K::Mat4}},
        {"transpose_matrix", "TransposeMatrix4f", {K::Mat4}},
        {"matrix_point", "TransformPointMatrix", {K::Mat4, K::Pos}},
        {"matrix_vector", "TransformVectorMatrix", {K::Mat4, K::Pos}},
        {"matrix_scale", "Matrix4fFromTransformWithScale", {K::Pos, K::Euler, K::Scale}},
        {"matrix", "Matrix4fFromTransform", {K::Pos, K::Euler}},
        {"matrix_q", "Matrix4fFromTransformQuaternion", {K::Pos, K::Quat}},
        {"matrix_scale_q", "Matrix4fFromTransformWithScaleQuaternion", {K::Pos, K::Quat, K::Scale}},
    };
    constexpr int cases = 300;
    Generator generator;
    std::ostringstream input;
    // What each case compares: the node's outputs (or zeros for residual checks).
    std::vector<std::vector<float>> got;
    std::vector<const Operation*> of;
    for (const auto& operation : operations) {
        for (int c = 0; c < cases; ++c) {
            Values values;
            for (Kind kind : operation.inputs) values.push_back(generator.make(kind));
            const Values outputs = run_node_outputs(operation.node, values);
            std::vector<float> args;
            for (const auto& v : values) flatten(v, args);
            std::vector<float> compared;
            if (operation.residual) {
                for (const auto& v : outputs) flatten(v, args);
            } else {
                for (const auto& v : outputs) as_compared(v, compared);
            }
            input << operation.op;
            for (float a : args) {
                char text[32];
                std::snprintf(text, sizeof text, " %.9g", static_cast<double>(a));
                input << text;
            }
            input << "\n";
            got.push_back(compared);
            of.push_back(&operation);
        }
    }
    std::istringstream output(run_python(kReference, input.str()));
    std::string line;
    std::size_t k = 0;
    std::map<std::string, int> failures;
    for (; k < got.size() && std::getline(output, line); ++k) {
        std::istringstream fields(line);
        std::vector<float> expected;
        for (double v; fields >> v;) expected.push_back(static_cast<float>(v));
        auto& compared = got[k];
        if (of[k]->residual) compared.assign(expected.size(), 0.f);
        ASSERT_EQ(expected.size(), compared.size()) << of[k]->node;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const float tolerance = of[k]->tolerance * (1.f + std::abs(expected[i]));
            if (!(std::abs(expected[i] - compared[i]) <= tolerance) && failures[of[k]->node]++ < 3) {
                ADD_FAILURE() << of[k]->node << " case " << k % cases << " value " << i << ": expected " << expected[i]
                              << " got " << compared[i];
            }
        }
    }
    EXPECT_EQ(k, got.size()) << "Python reference stopped early";
}

// ---------------------------------------------------------------------------------------
// Degenerate and worked cases.

Quaternionf quat(const model::DataValue& v) {
    return std::get<Quaternionf>(v);
}
Vector3f vec(const model::DataValue& v) {
    return std::get<Vector3f>(v);
}
Vector3f angles(const model::DataValue& v) {
    return std::get<Rotation>(v).angles();
}
float scalar(const model::DataValue& v) {
    return std::get<float>(v);
}
Matrix3f m3(const model::DataValue& v) {
    return std::get<Matrix3f>(v);
}
Matrix4f m4(const model::DataValue& v) {
    return std::get<Matrix4f>(v);
}
model::DataValue one(const std::string& name, const Values& inputs) {
    return run_node_outputs(name, inputs).at(0);
}

#define EXPECT_VEC(expected, actual)                                                          \
    EXPECT_TRUE((actual).isApprox(expected, 1e-5f) || ((actual) - (expected)).norm() < 1e-6f) \
        << "expected " << (expected).transpose() << " got " << (actual).transpose()
#define EXPECT_QUAT(expected, actual) EXPECT_VEC((expected).coeffs(), (actual).coeffs())

TEST(RigNodeQuaternionFamily, NonUnitAndDegenerateQuaternions) {
    const Quaternionf zero(0.f, 0.f, 0.f, 0.f);
    const Quaternionf quarter_z(s45, 0.f, 0.f, s45);
    EXPECT_QUAT(zero, quat(one("InverseQuaternion", {zero})));
    EXPECT_EQ(m3(one("InverseQuaternion2Matrix", {zero})), Matrix3f::Identity());
    EXPECT_EQ(m3(one("Quaternion2Matrix", {zero})), Matrix3f::Identity());
    EXPECT_QUAT(Quaternionf(0.5f, 0.f, 0.f, 0.f), quat(one("InverseQuaternion", {Quaternionf(2.f, 0.f, 0.f, 0.f)})));
    EXPECT_QUAT(Quaternionf::Identity(), quat(one("MultInversedQuaternion", {quarter_z, quarter_z})));
    EXPECT_QUAT(quarter_z, quat(one("MultInversedQuaternion", {Quaternionf::Identity(), quarter_z})));
    EXPECT_VEC(Vector3f(0.f, 1.f, 0.f), Vector3f(m3(one("Quaternion2Matrix", {quarter_z})) * kX));

    EXPECT_EQ(scalar(one("ExtractAngleQuaternion", {Quaternionf::Identity()})), 0.f);
    EXPECT_EQ(scalar(one("ExtractAngleQuaternion", {Quaternionf(-1.f, 0.f, 0.f, 0.f)})), 0.f);
    EXPECT_FLOAT_EQ(scalar(one("ExtractAngleQuaternion", {Quaternionf(0.f, 1.f, 0.f, 0.f)})), pi_f);
    EXPECT_FLOAT_EQ(scalar(one("ExtractAngleQuaternion", {quarter_z})), pi_f / 2);
    EXPECT_FLOAT_EQ(scalar(one("ExtractAngleQuaternion", {Quaternionf(-quarter_z.coeffs())})), pi_f / 2);

    const struct {
        Vector3f axis;
        float expected;
    } about[]{{{0.f, 0.f, 5.f}, pi_f / 2},
              {{0.f, 0.f, -1.f}, -pi_f / 2},
              {{1.f, 0.f, 0.f}, 0.f},
              {{0.f, 0.f, 0.f}, 0.f},
              {{1.f, 0.f, 1.f}, pi_f / 2 * s45}};
    for (const auto& c : about) {
        EXPECT_NEAR(scalar(one("ExtractAngleAroundAxisQuaternion", {quarter_z, c.axis})), c.expected, 1e-6f)
            << c.axis.transpose();
    }

    EXPECT_VEC(Vector3f(0.f, 1.f, 0.f), vec(one("QuaternionVector", {quarter_z, kX})));
    const float r2 = std::sqrt(2.f);
    EXPECT_VEC(Vector3f(-3.f, 4.f, 0.f), vec(one("QuaternionVector", {Quaternionf(r2, 0.f, 0.f, r2), kX})));
    EXPECT_VEC(Vector3f(1.f, 2.f, 3.f),
               vec(one("QuaternionVector", {Quaternionf(2.f, 0.f, 0.f, 0.f), Vector3f(1.f, 2.f, 3.f)})));

    EXPECT_QUAT(quarter_z, quat(one("QuaternionFromVectors", {kX, Vector3f(0.f, 2.f, 0.f)})));
    EXPECT_QUAT(Quaternionf::Identity(), quat(one("QuaternionFromVectors", {kX, kX})));
    EXPECT_QUAT(Quaternionf::Identity(), quat(one("QuaternionFromVectors", {kX, kZero})));
    const Quaternionf opposite = quat(one("QuaternionFromVectors", {kX, Vector3f(-1.f, 0.f, 0.f)}));
    EXPECT_NEAR(opposite.norm(), 1.f, 1e-6f);
    EXPECT_NEAR(opposite.w(), 0.f, 1e-3f);
    EXPECT_NEAR(opposite.vec().x(), 0.f, 1e-3f);

    EXPECT_QUAT(quarter_z, quat(one("AngleAxisToQuaternion", {kZ, pi_f / 2})));
    EXPECT_QUAT(Quaternionf(0.8660254f, 0.f, 0.f, 1.f),
                quat(one("AngleAxisToQuaternion", {Vector3f(0.f, 0.f, 2.f), pi_f / 3})));
}

TEST(RigNodeQuaternionFamily, SwingAndTwistSplitAboutTheAxis) {
    const Quaternionf about_z(Eigen::AngleAxisf(0.7f, kZ));
    const Quaternionf half_x(0.f, 1.f, 0.f, 0.f);
    for (const char* node : {"SwingTwistQuaternion", "TwistSwingQuaternion"}) {
        auto out = run_node_outputs(node, {kZ, about_z});
        EXPECT_QUAT(Quaternionf::Identity(), quat(out[0])) << node;
        EXPECT_QUAT(about_z, quat(out[1])) << node;
        out = run_node_outputs(node, {kZ, half_x});
        EXPECT_QUAT(half_x, quat(out[0])) << node;
        EXPECT_QUAT(Quaternionf::Identity(), quat(out[1])) << node;
    }
}

// A zero axis leaves no twist to split off: the input is the swing, not NaN.
TEST(RigNodeQuaternionFamily, ZeroAxisWritesTheInputAsSwing) {
    const Quaternionf q(Eigen::AngleAxisf(0.7f, Vector3f(1.f, 2.f, 3.f).normalized()));
    for (const char* node : {"SwingTwistQuaternion", "TwistSwingQuaternion"}) {
        const auto out = run_node_outputs(node, {kZero, q});
        EXPECT_EQ(quat(out[0]).coeffs(), q.coeffs()) << node;
        EXPECT_EQ(quat(out[1]).coeffs(), Quaternionf::Identity().coeffs()) << node;
    }
    const Vector3f a(0.3f, -0.2f, 0.5f);
    for (const char* node : {"SwingTwist", "TwistSwing"}) {
        const auto out = run_node_outputs(node, {kZero, Rotation(a)});
        EXPECT_VEC(a, angles(out[0])) << node;
        EXPECT_EQ(angles(out[1]), kZero) << node;
    }
}

TEST(RigNodeQuaternionFamily, AxisTwistTransfersTheTwist) {
    const Quaternionf quarter_z(s45, 0.f, 0.f, s45);
    const Quaternionf offset(Eigen::AngleAxisf(0.4f, Vector3f(1.f, 1.f, 0.f).normalized()));
    const Quaternionf id = Quaternionf::Identity();
    const auto run = [](const Vector3f& in, const Vector3f& out, const Quaternionf& local, const Quaternionf& off,
                        float strength) {
        return quat(one("AxisTwistQuaternion", {in, out, local, Quaternionf::Identity(), off, strength}));
    };
    const Vector3f z = kZ;
    EXPECT_QUAT(Quaternionf(Eigen::AngleAxisf(pi_f / 4, z)), run(z, z, quarter_z, id, 0.5f));
    EXPECT_QUAT(Quaternionf(Eigen::AngleAxisf(-pi_f / 4, z)), run(-z, z, quarter_z, id, 0.5f));
    const Quaternionf quarter_x(Eigen::AngleAxisf(pi_f / 2, kX));
    EXPECT_QUAT(offset, run(z, z, quarter_x, offset, 1.f));
    EXPECT_EQ(run(z, z, quarter_z, offset, 0.f).coeffs(), offset.coeffs());
    EXPECT_EQ(run(kZero, z, quarter_z, offset, 1.f).coeffs(), offset.coeffs());
    EXPECT_NEAR(run(z, 2.f * z, quarter_z, id, 1.f).norm(), std::sqrt(0.5f + 4.f * 0.5f), 1e-6f);
    EXPECT_QUAT(offset, run(z, z, Quaternionf(0.f, 1.f, 0.f, 0.f), offset, 1.f));

    // The shared function, called directly, as the operation nodes call it.
    domain::scene::rig_node::library::DataForTwistCalculation data;
    data.localInput = quarter_z;
    data.inputTwistAxis = z;
    data.outputTwistAxis = z;
    data.strength = 0.5f;
    EXPECT_QUAT(Quaternionf(Eigen::AngleAxisf(pi_f / 4, z)), domain::scene::rig_node::library::twistRotation(data));
}

TEST(RigNodeRotationFamily, WorkedAndDegenerateCases) {
    const Vector3f x = kX, y = kY, z = kZ;
    EXPECT_EQ(angles(one("InverseRotation", {Rotation()})), kZero);
    EXPECT_TRUE(std::get<Rotation>(one("MultiplyInversedRotation",
                                       {Rotation(Vector3f(0.3f, -1.f, 2.f)), Rotation(Vector3f(0.3f, -1.f, 2.f))}))
                    .toRotationMatrix()
                    .isApprox(Matrix3f::Identity(), 1e-5f));
    EXPECT_VEC(x, Vector3f(m3(one("InverseRotation2Matrix", {Rotation(Vector3f(0.f, 0.f, pi_f / 2))})) * y));
    EXPECT_VEC(y, Vector3f(m3(one("Rotation2Matrix", {Rotation(Vector3f(0.f, 0.f, pi_f / 2))})) * x));
    EXPECT_VEC(z, Vector3f(m3(one("Rotation2Matrix", {Rotation(Vector3f(pi_f / 2, 0.f, 0.f))})) * y));

    EXPECT_EQ(scalar(one("ExtractAngle", {Rotation()})), 0.f);
    EXPECT_FLOAT_EQ(scalar(one("ExtractAngle", {Rotation(Vector3f(0.f, 0.f, pi_f))})), pi_f);
    EXPECT_FLOAT_EQ(scalar(one("ExtractAngle", {Rotation(Vector3f(0.3f, 0.f, 0.f))})), 0.3f);
    EXPECT_FLOAT_EQ(scalar(one("ExtractAngle", {Rotation(Vector3f(-0.3f, 0.f, 0.f))})), 0.3f);

    EXPECT_VEC(Vector3f(0.f, 0.f, pi_f / 2), angles(one("RotationFromVectors", {x, Vector3f(0.f, 2.f, 0.f)})));
    EXPECT_VEC(kZero, angles(one("RotationFromVectors", {x, x})));
    EXPECT_VEC(kZero, angles(one("RotationFromVectors", {x, kZero})));
    const Rotation half = std::get<Rotation>(one("RotationFromVectors", {x, Vector3f(-1.f, 0.f, 0.f)}));
    EXPECT_VEC(Vector3f(-1.f, 0.f, 0.f), Vector3f(half.toRotationMatrix() * x));
    EXPECT_VEC(y, vec(one("RotateVector", {Rotation(Vector3f(0.f, 0.f, pi_f / 2)), x})));

    EXPECT_FLOAT_EQ(scalar(one("AngleBetweenVectors", {x, Vector3f(0.f, 3.f, 0.f)})), pi_f / 2);
    EXPECT_FLOAT_EQ(scalar(one("AngleBetweenVectors", {x, Vector3f(-2.f, 0.f, 0.f)})), pi_f);

    const struct {
        Vector3f from, to, axis;
        float expected;
    } around[]{{x, y, z, pi_f / 2},
               {x, y, -z, -pi_f / 2},
               {Vector3f(1.f, 0.f, 5.f), Vector3f(0.f, 1.f, -5.f), z, pi_f / 2},
               {z, y, z, 0.f}};
    for (const auto& c : around) {
        EXPECT_NEAR(scalar(one("AngleFromTwoVectorsAroundAxis", {c.from, c.to, c.axis})), c.expected, 1e-6f);
    }

    const Rotation quarter(Vector3f(0.f, 0.f, pi_f / 2));
    EXPECT_NEAR(scalar(one("ExtractAngleAroundAxis", {quarter, z})), pi_f / 2, 1e-6f);
    EXPECT_NEAR(scalar(one("ExtractAngleAroundAxis", {quarter, Vector3f(0.f, 0.f, -3.f)})), -pi_f / 2, 1e-6f);
    EXPECT_NEAR(scalar(one("ExtractAngleAroundAxis", {quarter, x})), 0.f, 1e-6f);

    for (const char* node : {"SwingTwist", "TwistSwing"}) {
        auto out = run_node_outputs(node, {z, Rotation(Vector3f(0.f, 0.f, 0.5f))});
        EXPECT_VEC(kZero, angles(out[0])) << node;
        EXPECT_VEC(Vector3f(0.f, 0.f, 0.5f), angles(out[1])) << node;
        out = run_node_outputs(node, {z, Rotation(Vector3f(0.5f, 0.f, 0.f))});
        EXPECT_VEC(Vector3f(0.5f, 0.f, 0.f), angles(out[0])) << node;
        EXPECT_VEC(kZero, angles(out[1])) << node;
    }

    EXPECT_VEC(Vector3f(0.f, 0.5f, 0.f), angles(one("AngleAxisToRotation", {y, 0.5f})));
    EXPECT_VEC(Vector3f(0.f, 1.081698f, 0.f), angles(one("AngleAxisToRotation", {Vector3f(0.f, 2.f, 0.f), 0.5f})));
    EXPECT_QUAT(Quaternionf(s45, 0.f, 0.f, s45), quat(one("RotationToQuaternion", {quarter})));
    EXPECT_VEC(Vector3f(0.f, 0.f, pi_f / 2), angles(one("QuaternionToRotation", {Quaternionf(s45, 0.f, 0.f, s45)})));
    EXPECT_VEC(kZero, angles(one("QuaternionToRotation", {Quaternionf(-1.f, 0.f, 0.f, 0.f)})));

    const Rotation offset(Vector3f(0.2f, -0.4f, 0.9f));
    const Rotation twisted =
        std::get<Rotation>(one("AxisTwist", {z, z, Rotation(Vector3f(0.1f, 0.2f, 0.3f)), Rotation(), offset, 0.f}));
    EXPECT_TRUE(twisted.toRotationMatrix().isApprox(offset.toRotationMatrix(), 1e-5f));
}

// Two coincident joints give an angle of 0 instead of ending the frame's evaluation.
TEST(RigNodeRotationFamily, AngleBetweenVectorsOfAZeroVectorIsZero) {
    EXPECT_EQ(scalar(one("AngleBetweenVectors", {kZero, kX})), 0.f);
    EXPECT_EQ(scalar(one("AngleBetweenVectors", {kX, kZero})), 0.f);
    EXPECT_EQ(scalar(one("AngleBetweenVectors", {kZero, kZero})), 0.f);
}

TEST(RigNodeRotationFamily, LookAtRotation) {
    const Vector3f x = kX, y = kY, z = kZ;
    const auto look = [](const Vector3f& to, const Vector3f& up, const Vector3f& axis, const Vector3f& upAxis) {
        return std::get<Rotation>(one("LookAtRotation", {to, up, axis, upAxis}));
    };
    const Rotation worked = look(x, z, z, y);
    // At y = π/2 only x + z is fixed; the split is the angle converter's.
    EXPECT_TRUE(
        worked.toRotationMatrix().isApprox(Rotation(Vector3f(pi_f / 2, pi_f / 2, 0.f)).toRotationMatrix(), 1e-5f));
    EXPECT_NEAR(worked.angles().y(), pi_f / 2, 1e-6f);
    EXPECT_NEAR(worked.angles().x() + worked.angles().z(), pi_f / 2, 1e-6f);
    EXPECT_VEC(x, Vector3f(worked.toRotationMatrix() * z));
    EXPECT_VEC(z, Vector3f(worked.toRotationMatrix() * y));
    EXPECT_VEC(kZero, look(z, y, z, y).angles());
    EXPECT_VEC(Vector3f(0.f, pi_f / 4, 0.f), look(x, Vector3f(2.f, 0.f, 0.f), z, y).angles());
    EXPECT_VEC(kZero, look(kZero, y, z, y).angles());

    // axis turns onto to, and upAxis onto up's projection on the plane across to.
    Generator generator;
    for (int c = 0; c < 300; ++c) {
        const Vector3f to = generator.vec(2.f), up = generator.vec(2.f);
        const Vector3f axis = std::get<Vector3f>(generator.make(Kind::Axis));
        const Vector3f up_axis = axis.unitOrthogonal();
        const Matrix3f m = look(to, up, axis, up_axis).toRotationMatrix();
        const Vector3f t = to.normalized();
        const Vector3f u = (up - t * t.dot(up)).normalized();
        EXPECT_LT((m * axis - t).norm(), 2e-3f) << c;
        EXPECT_LT((m * up_axis - u).norm(), 2e-3f) << c;
    }
}

TEST(RigNodeMatrixFamily, DegenerateMatrices) {
    const float inf = std::numeric_limits<float>::infinity();
    const Matrix4f inverse_zero = m4(one("InverseMatrix4f", {Matrix4f(Matrix4f::Zero())}));
    EXPECT_TRUE(inverse_zero.array().isNaN().all()) << inverse_zero;
    const Matrix4f singular = Eigen::Vector4f(1.f, 1.f, 1.f, 0.f).asDiagonal();
    const Matrix4f inverse_singular = m4(one("InverseMatrix4f", {singular}));
    EXPECT_EQ(inverse_singular(3, 3), inf) << inverse_singular;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (i != 3 || j != 3) {
                EXPECT_TRUE(std::isnan(inverse_singular(i, j))) << i << j;
            }
        }
    }
    EXPECT_EQ(m4(one("InverseMatrix4f", {Matrix4f(Matrix4f::Identity())})), Matrix4f::Identity());

    Matrix4f translate = Matrix4f::Identity();
    translate.col(3).head<3>() = Vector3f(1.f, 2.f, 3.f);
    EXPECT_VEC(Vector3f(1.f, 2.f, 3.f), vec(one("TransformPointMatrix", {translate, kZero})));
    EXPECT_VEC(kX, vec(one("TransformVectorMatrix", {translate, kX})));
    Matrix4f projective = Matrix4f::Identity();
    projective.row(3) << 0.f, 0.f, 1.f, 0.f;
    EXPECT_VEC(Vector3f(1.f, 2.f, 3.f), vec(one("TransformPointMatrix", {projective, Vector3f(1.f, 2.f, 3.f)})));

    Matrix4f scaled = Matrix4f::Identity();
    scaled.diagonal() << 2.f, 3.f, 4.f, 1.f;
    scaled.col(3).head<3>() = Vector3f(1.f, 2.f, 3.f);
    EXPECT_EQ(m4(one("Matrix4fFromTransformWithScale", {Vector3f(1.f, 2.f, 3.f), Rotation(), Vector3f(2.f, 3.f, 4.f)})),
              scaled);
    // Scale along the object's own X before the quarter turn about Z.
    const Matrix4f turned = m4(one("Matrix4fFromTransformWithScale",
                                   {kZero, Rotation(Vector3f(0.f, 0.f, pi_f / 2)), Vector3f(2.f, 1.f, 1.f)}));
    EXPECT_TRUE(turned.col(0).isApprox(Eigen::Vector4f(0.f, 2.f, 0.f, 0.f), 1e-6f) ||
                (turned.col(0) - Eigen::Vector4f(0.f, 2.f, 0.f, 0.f)).norm() < 1e-6f)
        << turned;
    EXPECT_EQ(m4(one("Matrix4fFromTransform", {kZero, Rotation()})), Matrix4f::Identity());
    EXPECT_EQ(m4(one("Matrix4fFromTransformQuaternion", {kZero, Quaternionf(0.f, 0.f, 0.f, 0.f)})),
              Matrix4f::Identity());
    EXPECT_EQ(m4(one("Matrix4fFromTransformQuaternion", {kZero, Quaternionf(2.f, 0.f, 0.f, 0.f)})),
              Matrix4f::Identity());
    const Matrix4f not_rotation = m4(one("Matrix4fFromTransformQuaternion", {kZero, Quaternionf(1.f, 1.f, 0.f, 0.f)}));
    EXPECT_EQ(Eigen::RowVector3f(not_rotation.block<1, 3>(1, 0)), Eigen::RowVector3f(0.f, -1.f, -2.f));
    const Matrix3f r = Rotation(Vector3f(0.3f, 0.5f, -0.7f)).toRotationMatrix();
    EXPECT_TRUE(m3(one("TransposeMatrix3f", {r})).isApprox(r.inverse(), 1e-5f));
}

TEST(RigNodeTransformFamily, DegenerateTransforms) {
    const Vector3f p(1.f, -2.f, 0.5f);
    const Rotation a(Vector3f(0.3f, 0.5f, -0.7f));
    auto out = run_node_outputs("CombineTransforms", {p, a, kZero, Rotation()});
    EXPECT_VEC(p, vec(out[0]));
    EXPECT_VEC(a.angles(), angles(out[1]));
    for (const char* node : {"TransformsDifference", "ShiftFromTransforms"}) {
        out = run_node_outputs(node, {p, a, p, a});
        EXPECT_VEC(kZero, vec(out[0])) << node;
        EXPECT_VEC(kZero, angles(out[1])) << node;
    }
    const Vector3f v(0.4f, 0.1f, 3.f);
    const Vector3f moved = vec(one("TransformPoint", {v, p, a}));
    EXPECT_VEC(v, vec(one("InverseTransformPoint", {moved, p, a})));

    const Vector3f o = kZero, x = kX, y = kY, z = kZ;
    out = run_node_outputs("TransformFromPositionsQuaternion", {o, z, y});
    EXPECT_VEC(o, vec(out[0]));
    const Matrix3f frame = quat(out[1]).toRotationMatrix();
    EXPECT_VEC(y, Vector3f(frame.col(0)));
    EXPECT_VEC(Vector3f(-x), Vector3f(frame.col(1)));
    EXPECT_VEC(z, Vector3f(frame.col(2)));
    // Coincident first points: a zero matrix, read as a half turn about X.
    out = run_node_outputs("TransformFromPositionsQuaternion", {p, p, y});
    EXPECT_VEC(p, vec(out[0]));
    EXPECT_QUAT(Quaternionf(0.f, 1.f, 0.f, 0.f), quat(out[1]));
    // Collinear points: only the z column is left; the quaternion is still of unit length.
    const Quaternionf collinear = quat(one("RotationFromPositionsQuaternion", {o, z, Vector3f(0.f, 0.f, 2.f)}));
    EXPECT_NEAR(collinear.norm(), 1.f, 1e-6f);
    EXPECT_TRUE(collinear.coeffs().allFinite());

    out = run_node_outputs("TransformsDifferenceQuaternion",
                           {p, Quaternionf(0.f, 0.f, 0.f, 0.f), kZero, Quaternionf::Identity()});
    EXPECT_EQ(quat(out[1]).coeffs(), Eigen::Vector4f::Zero());

    const Quaternionf raw(2.f, 0.f, 1.f, 0.f);
    out = run_node_outputs("CopyOrthogonalTransformQuaternion", {p, raw});
    EXPECT_EQ(vec(out[0]), p);
    EXPECT_EQ(quat(out[1]).coeffs(), raw.coeffs());
    const Rotation wide(Vector3f(7.f, -9.f, 4.f));
    out = run_node_outputs("CopyOrthogonalTransform", {p, wide});
    EXPECT_EQ(angles(out[1]), wide.angles());
}

}  // namespace
}  // namespace rig_node_test
