// The blend, condition, conversion, scalar, vector, matrix, point-controller and rigid-body
// node families: tables of their edge cases, and SciPy / NumPy references.

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <Eigen/LU>
#include <gtest/gtest.h>

#include "common/math/rotation.h"
#include "common/vector3b.h"
#include "node_world.h"
#include "python_reference.h"
#include "support/log_capture.h"

namespace rig_node_test {
namespace {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using Eigen::Vector4f;
using math::Rotation;
using Values = std::vector<model::DataValue>;

constexpr float pi_f = std::numbers::pi_v<float>;

template <class V>
V out(const std::string& name, const Values& inputs, std::size_t index = 0) {
    return std::get<V>(run_node_outputs(name, inputs).at(index));
}

// ---------------------------------------------------------------------------------------
// Blend and condition.

struct FloatCase {
    const char* node;
    Values inputs;
    float expected;
};

TEST(OperationNodes, ScalarTables) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<FloatCase> cases{
        {"BlendFloat", {-0.5f, 1.f, 2.f}, 1.f},
        {"BlendFloat", {1.5f, 1.f, 2.f}, 2.f},
        {"BlendFloat", {1.f, 0.1f, 0.7f}, 0.7f},
        {"BlendFloat", {0.5f, -1.f, 3.f}, 1.f},
        {"BlendFloat", {0.25f, 2.f, 4.f}, 2.5f},
        {"RemapValue", {5.f, 0.f, 10.f, 100.f, 200.f}, 150.f},
        {"RemapValue", {-1.f, 0.f, 10.f, 100.f, 200.f}, 100.f},
        {"RemapValue", {0.f, 0.f, 10.f, 100.f, 200.f}, 100.f},
        {"RemapValue", {11.f, 0.f, 10.f, 100.f, 200.f}, 200.f},
        {"RemapValue", {10.f, 0.f, 10.f, 100.f, 200.f}, 200.f},
        {"RemapValue", {0.25f, 0.f, 1.f, 1.f, 0.f}, 0.75f},
        {"RemapValue", {0.f, 1.f, 0.f, 5.f, 7.f}, 5.f},
        {"RemapValue", {0.5f, 1.f, 0.f, 5.f, 7.f}, 5.f},
        {"RemapValue", {3.f, 1.f, 0.f, 5.f, 7.f}, 7.f},
        {"RemapValue", {2.f, 2.f, 2.f, 5.f, 7.f}, nan},
        {"Clamp", {-3.f, 0.f, 1.f}, 0.f},
        {"Clamp", {3.f, 0.f, 1.f}, 1.f},
        {"Clamp", {0.5f, 0.f, 1.f}, 0.5f},
        {"Clamp", {0.5f, 1.f, 0.f}, 1.f},
        {"Clamp", {2.f, 1.f, 0.f}, 0.f},
        {"Reverse", {0.75f}, 0.25f},
        {"Reverse", {-1.f}, 2.f},
        {"Distance", {Vector3f(1, 2, 3), Vector3f(1, 2, 3)}, 0.f},
        {"Distance", {Vector3f(1, 2, 3), Vector3f(4, 6, 3)}, 5.f},
        {"VectorDot", {Vector3f(1, 2, 3), Vector3f(4, -5, 6)}, 12.f},
        {"VectorLength", {Vector3f(3, 0, 4)}, 5.f},
    };
    for (const auto& c : cases) {
        const float got = out<float>(c.node, c.inputs);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << c.node;
        } else {
            EXPECT_FLOAT_EQ(got, c.expected) << c.node << " " << c.inputs.size();
        }
    }
}

TEST(OperationNodes, VectorTables) {
    const common::Vector3b all(true, true, true);
    struct Case {
        const char* node;
        Values inputs;
        Vector3f expected;
    };
    const std::vector<Case> cases{
        {"VectorNormalize", {Vector3f(3, 0, 4)}, {0.6f, 0, 0.8f}},
        {"VectorNormalize", {Vector3f::Zero().eval()}, Vector3f::Zero()},
        {"VectorCross", {Vector3f::UnitX().eval(), Vector3f::UnitY().eval()}, Vector3f::UnitZ()},
        {"VectorMultFloat", {Vector3f(1, -2, 3), 2.f}, {2, -4, 6}},
        {"ClampVector3f", {Vector3f(5, -5, 0), Vector3f(-1, -1, -1), Vector3f(1, 1, 1), all, all}, {1, -1, 0}},
        {"ClampVector3f",
         {Vector3f(5, -5, 0), Vector3f(-1, -1, -1), Vector3f(1, 1, 1), common::Vector3b(true, false, true),
          common::Vector3b(false, true, true)},
         {5, -5, 0}},
        {"ClampVector3f", {Vector3f(1, -1, 0), Vector3f(-1, -1, -1), Vector3f(1, 1, 1), all, all}, {1, -1, 0}},
        {"ScaleVectorFromBasePoint", {Vector3f(1, 1, 1), Vector3f(1, 1, 5), 2.f}, {1, 1, 3}},
        {"ScaleVectorFromBasePoint", {Vector3f(1, 1, 1), Vector3f(1, 1, 5), -2.f}, {1, 1, -1}},
        {"ScaleVectorFromBasePoint", {Vector3f(1, 1, 1), Vector3f(1, 1, 5), 0.f}, {1, 1, 1}},
        {"ScaleVectorFromBasePoint", {Vector3f(1, 1, 1), Vector3f(1, 1, 1), 7.f}, {1, 1, 1}},
        {"BlendVector3", {0.5f, Vector3f(2, 0, 0), Vector3f(0, 5, 0)}, {std::sqrt(2.f), std::sqrt(2.f), 0}},
        {"BlendVector3", {1.f, Vector3f(2, 0, 0), Vector3f(0, 5, 0)}, {0, 2, 0}},
        {"BlendVector3", {0.3f, Vector3f(2, 1, 0), Vector3f::Zero().eval()}, {2, 1, 0}},
        {"BlendVector3", {0.3f, Vector3f::Zero().eval(), Vector3f(2, 1, 0)}, Vector3f::Zero()},
        {"RigidBodyDataByRiggingUnit", {Vector3f::Zero().eval(), Vector3f(1, 2, 3), Vector3f(1, 2, 5)}, {0, 0, 1}},
        {"IfVector3f", {true, Vector3f(1, 2, 3), Vector3f(4, 5, 6)}, {1, 2, 3}},
        {"IfVector3f", {false, Vector3f(1, 2, 3), Vector3f(4, 5, 6)}, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        const Vector3f got = out<Vector3f>(c.node, c.inputs);
        EXPECT_TRUE(got.isApprox(c.expected, 1e-5f) || (got - c.expected).norm() < 1e-6f)
            << c.node << ": " << got.transpose() << " vs " << c.expected.transpose();
    }
}

TEST(OperationNodes, ConditionsPassStoredValuesUnchanged) {
    const Rotation r1(Vector3f(7.f, -9.f, 100.f)), r2(Vector3f(1, 2, 3));
    EXPECT_EQ(out<Rotation>("IfRotation", {true, r1, r2}).angles(), r1.angles());
    EXPECT_EQ(out<Rotation>("IfRotation", {false, r1, r2}).angles(), r2.angles());
    const Quaternionf q(2.f, 0.f, 3.f, 0.f);
    EXPECT_EQ(out<Quaternionf>("IfQuaternion", {true, q, Quaternionf::Identity()}).coeffs(), q.coeffs());
    const common::Vector3b a(true, false, true), b(false, true, false);
    EXPECT_EQ(out<common::Vector3b>("IfVector3b", {false, a, b}), b);
    EXPECT_EQ(out<common::Vector3b>("IfVector3b", {true, a, b}), a);
    EXPECT_EQ(out<float>("IfFloat", {false, 1.f, 2.f}), 2.f);
    EXPECT_FALSE(out<bool>("ConditionGreaterFloat", {1.f, 1.f}));
    EXPECT_TRUE(out<bool>("ConditionGreaterFloat", {2.f, 1.f}));
    EXPECT_FALSE(out<bool>("ConditionGreaterFloat", {1.f, 2.f}));
}

TEST(OperationNodes, BlendQuaternionEdges) {
    const Quaternionf a(Eigen::AngleAxisf(0.7f, Vector3f(1, 2, 3).normalized()));
    const Quaternionf minus(-a.w(), -a.x(), -a.y(), -a.z());
    for (float t : {0.f, 0.3f, 1.f, 1.7f}) {
        EXPECT_TRUE(out<Quaternionf>("BlendQuaternion", {t, a, minus}).coeffs().isApprox(a.coeffs(), 1e-6f)) << t;
    }
    EXPECT_TRUE(
        out<Quaternionf>("BlendQuaternion", {0.f, a, Quaternionf::Identity()}).coeffs().isApprox(a.coeffs(), 1e-6f));
    const Quaternionf quarter(Eigen::AngleAxisf(pi_f / 2, Vector3f::UnitZ()));
    const Quaternionf half = out<Quaternionf>("BlendQuaternion", {0.5f, Quaternionf::Identity(), quarter});
    EXPECT_TRUE(half.coeffs().isApprox(Eigen::Vector4f(0, 0, 0.38268343f, 0.92387953f), 1e-5f));
}

// ---------------------------------------------------------------------------------------
// Conversions pass numbers unchanged.

TEST(OperationNodes, ConversionsPassValuesUnchanged) {
    const auto v4 = out<Vector4f>("FloatsToVector4", {1.f, 2.f, 3.f, 4.f});
    EXPECT_EQ(v4, Vector4f(1, 2, 3, 4));
    const auto floats = run_node_outputs("Vector4ToFloats", {v4});
    ASSERT_EQ(floats.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::get<float>(floats[i]), float(i + 1));
    EXPECT_EQ(out<Vector3f>("Vector4ToVector3", {Vector4f(2, 4, 6, 2)}), Vector3f(2, 4, 6));
    EXPECT_EQ(out<Vector4f>("Vector3ToVector4", {Vector3f(1, 2, 3), 0.5f}), Vector4f(1, 2, 3, 0.5f));
    EXPECT_EQ(out<Vector3f>("FloatsToVector3", {1.f, -2.f, 3.5f}), Vector3f(1, -2, 3.5f));
    const auto r = out<Rotation>("Vector3ToRotation", {Vector3f(90, 0, 0)});
    EXPECT_EQ(r.angles(), Vector3f(90, 0, 0));
    EXPECT_EQ(out<Vector3f>("RotationToVector3", {r}), Vector3f(90, 0, 0));
    EXPECT_EQ(out<Rotation>("FloatsToRotation", {7.f, 8.f, -9.f}).angles(), Vector3f(7, 8, -9));
    const auto angles = run_node_outputs("RotationToFloats", {Rotation(Vector3f(7, 8, -9))});
    EXPECT_EQ(std::get<float>(angles[0]), 7.f);
    EXPECT_EQ(std::get<float>(angles[1]), 8.f);
    EXPECT_EQ(std::get<float>(angles[2]), -9.f);
    const auto xyz = run_node_outputs("Vector3ToFloats", {Vector3f(1, 2, 3)});
    EXPECT_EQ(std::get<float>(xyz[2]), 3.f);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(out<Vector3f>("FloatsToVector3", {inf, -inf, 0.f}), Vector3f(inf, -inf, 0));
}

// ---------------------------------------------------------------------------------------
// Matrices.

TEST(OperationNodes, MatrixTables) {
    Matrix3f rz;
    rz << 0, -1, 0, 1, 0, 0, 0, 0, 1;
    const Matrix3f m = out<Matrix3f>("Matrix3Mul", {rz, Matrix3f(Vector3f(2, 1, 1).asDiagonal())});
    EXPECT_TRUE((m * Vector3f::UnitX()).isApprox(Vector3f(0, 2, 0)));

    const auto identity = run_node_outputs("Matrix4DecomposeQuaternion", {Matrix4f::Identity().eval()});
    EXPECT_EQ(std::get<Vector3f>(identity[0]), Vector3f::Zero());
    EXPECT_EQ(std::get<Quaternionf>(identity[1]).coeffs(), Quaternionf::Identity().coeffs());
    EXPECT_EQ(std::get<Vector3f>(identity[2]), Vector3f::Ones());
    const auto identityEuler = run_node_outputs("Matrix4Decompose", {Matrix4f::Identity().eval()});
    EXPECT_EQ(std::get<Rotation>(identityEuler[1]).angles(), Vector3f::Zero());

    Matrix4f mirror = Matrix4f::Identity();
    mirror(0, 0) = -1;
    const auto mirrored = run_node_outputs("Matrix4DecomposeQuaternion", {mirror});
    EXPECT_EQ(std::get<Vector3f>(mirrored[2]), Vector3f(-1, -1, -1));
    const Quaternionf q = std::get<Quaternionf>(mirrored[1]);
    EXPECT_NEAR(std::abs(q.x()), 1.f, 1e-6f);
    EXPECT_NEAR(q.vec().norm(), 1.f, 1e-6f);

    Vector4f rows[4] = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};
    const Matrix4f t = out<Matrix4f>("Matrix4ComposeFromRows", {rows[0], rows[1], rows[2], rows[3]});
    EXPECT_TRUE((t.topLeftCorner<3, 3>().isIdentity()));
    EXPECT_EQ(t.col(3), Vector4f(5, 6, 7, 1));
    const Matrix3f r3 =
        out<Matrix3f>("Matrix3ComposeFromRows", {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9)});
    EXPECT_EQ(r3(0, 2), 3.f);
    EXPECT_EQ(r3(2, 0), 7.f);

    const Matrix4f composed = out<Matrix4f>("Matrix4Compose", {Vector3f(1, 2, 3), Rotation(), Vector3f(2, 2, 2)});
    EXPECT_EQ(composed.diagonal(), Vector4f(2, 2, 2, 1));
    EXPECT_EQ(composed.col(3), Vector4f(1, 2, 3, 1));
    const auto back = run_node_outputs("Matrix4Decompose", {composed});
    EXPECT_EQ(std::get<Vector3f>(back[0]), Vector3f(1, 2, 3));
    EXPECT_TRUE(std::get<Vector3f>(back[2]).isApprox(Vector3f(2, 2, 2)));

    const Matrix4f w2 = out<Matrix4f>("Matrix4ComposeQuaternion",
                                      {Vector3f::Zero().eval(), Quaternionf(2, 0, 0, 0), Vector3f::Ones().eval()});
    EXPECT_TRUE((w2.topLeftCorner<3, 3>().isIdentity()));
    const Matrix4f skew = out<Matrix4f>("Matrix4ComposeQuaternion",
                                        {Vector3f::Zero().eval(), Quaternionf(1, 0, 0, 1), Vector3f::Ones().eval()});
    const Matrix3f s3 = skew.topLeftCorner<3, 3>();
    EXPECT_FALSE((s3.transpose() * s3).isIdentity(1e-3f));
}

TEST(OperationNodes, DecomposingAZeroColumnLogsItsComponent) {
    Matrix4f m = Matrix4f::Identity();
    m.col(0).setZero();
    vk_test::LogCapture capture;
    const auto outputs = run_node_outputs("Matrix4Decompose", {m});
    EXPECT_EQ(std::get<Vector3f>(outputs[2]).x(), 0.f);
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].text, "scale by component 0 is zero");
}

TEST(OperationNodes, Transform3dMatricesEdges) {
    const Values off{Matrix4f::Identity().eval(), Vector3f(0.5f, 0.5f, 0.5f),
                     Vector3f(1, 0, 0),           Rotation(),
                     Vector3f(2, 2, 2),           false};
    const auto o = run_node_outputs("Transform3dMatrices", off);
    const Matrix4f g = std::get<Matrix4f>(o[0]), inv = std::get<Matrix4f>(o[1]);
    EXPECT_EQ(g.diagonal(), Vector4f(2, 2, 2, 1));
    EXPECT_EQ(g.col(3), Vector4f(1, 0, 0, 1));
    EXPECT_TRUE(inv.diagonal().isApprox(Vector4f(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(inv.col(3).isApprox(Vector4f(-0.5f, 0, 0, 1)));
    EXPECT_EQ(std::get<Vector3f>(o[2]), Vector3f(0.5f, 0.5f, 0.5f));
    Values on = off;
    on[5] = true;
    const Matrix4f compensated = std::get<Matrix4f>(run_node_outputs("Transform3dMatrices", on)[0]);
    EXPECT_TRUE((compensated.topLeftCorner<3, 3>().isIdentity()));
    EXPECT_EQ(compensated.col(3), Vector4f(1, 0, 0, 1));
    Values otherC = off;
    otherC[1] = Vector3f(3, 4, 5);
    EXPECT_EQ(std::get<Matrix4f>(run_node_outputs("Transform3dMatrices", otherC)[0]), g);
    Values zero = off;
    zero[4] = Vector3f(0, 1, 1);
    const auto z = run_node_outputs("Transform3dMatrices", zero);
    EXPECT_EQ(std::get<Vector3f>(z[2]).x(), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(std::get<Matrix4f>(z[1]).allFinite());
}

// ---------------------------------------------------------------------------------------
// Rigid-body data.

TEST(OperationNodes, RiggingUnitMoments) {
    const auto moments = [](Vector3f main, Vector3f direction, Quaternionf rotation, float width) {
        return std::get<Vector3f>(run_node_outputs("RigidBodyDataByRiggingUnitQuaternion",
                                                   {Vector3f::Zero().eval(), main, direction, rotation, width})[1]);
    };
    const Quaternionf id = Quaternionf::Identity();
    EXPECT_TRUE(moments({0, 0, 0}, {0, 0, 1}, id, 1.f).isApprox(Vector3f(0.1001875f, 0.1001875f, 0.000375f), 1e-5f));
    EXPECT_TRUE(moments({0, 0, 0}, {1, -1, 0}, id, 1.f).isApprox(Vector3f(0.1f, 0.1f, 0.2f), 1e-5f));
    EXPECT_EQ(moments({1, 1, 1}, {1, 1, 1}, id, 1.f), Vector3f::Zero());
    const Quaternionf aboutX(Eigen::AngleAxisf(pi_f / 2, Vector3f::UnitX()));
    EXPECT_TRUE(
        moments({0, 0, 0}, {0, 0, 1}, aboutX, 1.f).isApprox(Vector3f(0.1001875f, 0.000375f, 0.1001875f), 1e-4f));
    const Vector3f doubled = moments({0, 0, 0}, {0, 0, 2}, id, 1.f);
    EXPECT_TRUE(doubled.isApprox(4.f * Vector3f(0.1001875f, 0.1001875f, 0.000375f), 1e-5f));
    const auto equal = run_node_outputs("RigidBodyDataByRiggingUnitQuaternion",
                                        {Vector3f(3, 4, 5), Vector3f(1, 1, 1), Vector3f(1, 1, 1), id, 1.f});
    EXPECT_EQ(std::get<Vector3f>(equal[0]), Vector3f(3, 4, 5));
}

// ---------------------------------------------------------------------------------------
// Outside references.

const char* const kReference = R"PY(
import sys
import numpy as np
from scipy.spatial.transform import Rotation as R, Slerp

def slerp(a, b, t):
    # up to sign: SciPy picks the shorter arc as the node does
    s = Slerp([0, 1], R.from_quat([a, b]))
    return s([t]).as_quat()[0]

for line in open(sys.argv[1]):
    f = line.split()
    op = f[0]
    v = np.array([float(x) for x in f[1:]], dtype=np.float64)
    if op == "slerp":
        print(*slerp(v[0:4], v[4:8], v[8]))
    elif op == "euler_slerp":
        a = R.from_euler("XYZ", v[0:3]).as_quat()
        b = R.from_euler("XYZ", v[3:6]).as_quat()
        print(*slerp(a, b, v[6]))
    elif op == "decompose":
        m = v[0:16].reshape(4, 4)
        b = m[:3, :3]
        s = np.linalg.norm(b, axis=0)
        if np.linalg.det(b) < 0:
            s = -s
        rot = R.from_matrix(b / s).as_quat()
        print(*m[:3, 3], *rot, *s)
    elif op == "inverse":
        m = v[0:16].reshape(4, 4)
        print(*np.linalg.inv(m).reshape(-1))
    elif op == "moments":
        main, d, q, w = v[0:3], v[3:6] - v[0:3], v[6:10], v[10]
        L = np.linalg.norm(d)
        k = 0.025 * L * w
        dh = d / L
        I = 0.1 * L * L * (np.eye(3) - np.outer(dh, dh)) + 0.3 * k * k * (np.eye(3) + np.outer(dh, dh))
        Rm = R.from_quat(q).as_matrix()
        print(*np.diag(Rm.T @ I @ Rm))
)PY";

std::vector<float> numbers(const std::string& line) {
    std::istringstream s(line);
    std::vector<float> v;
    float x;
    while (s >> x) v.push_back(x);
    return v;
}

struct Case {
    std::string line;
    std::function<void(const std::vector<float>&)> check;
};

// Random cases, each a line for Python and the check of what Python answers.
TEST(OperationNodes, AgainstSciPyAndNumPy) {
    std::mt19937 random(32);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    auto quat = [&] {
        Quaternionf q(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        return q.normalized();
    };
    auto vec = [&](float r) { return Vector3f(uniform(-r, r), uniform(-r, r), uniform(-r, r)); };
    auto matrix = [&] {
        Matrix4f m = Matrix4f::Identity();
        m.topLeftCorner<3, 3>() =
            quat().toRotationMatrix() * Vector3f(uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)).asDiagonal();
        if (uniform(0, 1) < 0.4f) m.col(1) = -m.col(1);
        m.block<3, 1>(0, 3) = vec(5);
        return m;
    };
    auto text = [](std::ostringstream& s, const auto& m) {
        for (int i = 0; i < m.rows(); ++i)
            for (int j = 0; j < m.cols(); ++j) s << ' ' << m(i, j);
    };
    auto sameUpToSign = [](const Eigen::Vector4f& got, const std::vector<float>& ref, std::size_t at) {
        const Eigen::Vector4f r(ref[at], ref[at + 1], ref[at + 2], ref[at + 3]);
        EXPECT_TRUE((got - r).norm() < 2e-4f || (got + r).norm() < 2e-4f) << got.transpose() << " vs " << r.transpose();
    };

    std::vector<Case> cases;
    for (int i = 0; i < 20; ++i) {
        const Quaternionf a = quat(), b = quat();
        const float t = uniform(0, 1);
        std::ostringstream s;
        s.precision(9);
        s << "slerp " << a.x() << ' ' << a.y() << ' ' << a.z() << ' ' << a.w() << ' ' << b.x() << ' ' << b.y() << ' '
          << b.z() << ' ' << b.w() << ' ' << t;
        const Quaternionf got = out<Quaternionf>("BlendQuaternion", {t, a, b});
        cases.push_back({s.str(), [=](const auto& r) { sameUpToSign(got.coeffs(), r, 0); }});

        const Rotation ra(vec(pi_f)), rb(vec(pi_f));
        std::ostringstream e;
        e.precision(9);
        e << "euler_slerp";
        text(e, ra.angles().transpose());
        text(e, rb.angles().transpose());
        e << ' ' << t;
        const Quaternionf blended = out<Rotation>("BlendRotation", {t, ra, rb}).toQuaternion();
        cases.push_back({e.str(), [=](const auto& r) { sameUpToSign(blended.coeffs(), r, 0); }});

        const Matrix4f m = matrix();
        std::ostringstream d;
        d.precision(9);
        d << "decompose";
        text(d, m);
        const auto parts = run_node_outputs("Matrix4DecomposeQuaternion", {m});
        cases.push_back({d.str(), [=](const auto& r) {
                             EXPECT_TRUE(std::get<Vector3f>(parts[0]).isApprox(Vector3f(r[0], r[1], r[2]), 1e-5f));
                             sameUpToSign(std::get<Quaternionf>(parts[1]).coeffs(), r, 3);
                             EXPECT_TRUE(std::get<Vector3f>(parts[2]).isApprox(Vector3f(r[7], r[8], r[9]), 1e-4f));
                         }});

        const bool compensate = i % 2 == 0;
        const Values in{matrix(),
                        Vector3f(uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)),
                        vec(3),
                        Rotation(vec(pi_f)),
                        Vector3f(uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)),
                        compensate};
        const auto o = run_node_outputs("Transform3dMatrices", in);
        const Matrix4f g = std::get<Matrix4f>(o[0]), inv = std::get<Matrix4f>(o[1]);
        std::ostringstream v;
        v.precision(9);
        v << "inverse";
        text(v, g);
        cases.push_back({v.str(), [=](const auto& r) {
                             for (int k = 0; k < 16; ++k)
                                 EXPECT_NEAR(inv(k / 4, k % 4), r[k], 2e-4f * (1 + std::abs(r[k])));
                         }});

        const Vector3f main = vec(2), direction = vec(2);
        const Quaternionf rotation = quat();
        const float width = uniform(0.5f, 3);
        const Vector3f moments = std::get<Vector3f>(
            run_node_outputs("RigidBodyDataByRiggingUnitQuaternion", {vec(1), main, direction, rotation, width})[1]);
        std::ostringstream mo;
        mo.precision(9);
        mo << "moments";
        text(mo, main.transpose());
        text(mo, direction.transpose());
        mo << ' ' << rotation.x() << ' ' << rotation.y() << ' ' << rotation.z() << ' ' << rotation.w() << ' ' << width;
        cases.push_back({mo.str(), [=](const auto& r) {
                             EXPECT_TRUE(moments.isApprox(Vector3f(r[0], r[1], r[2]), 1e-4f))
                                 << moments.transpose() << " vs " << r[0] << ' ' << r[1] << ' ' << r[2];
                         }});
    }
    std::string input;
    for (const auto& c : cases) input += c.line + "\n";
    std::istringstream output(run_python(kReference, input));
    std::string line;
    std::size_t i = 0;
    while (std::getline(output, line) && i < cases.size()) cases[i++].check(numbers(line));
    EXPECT_EQ(i, cases.size()) << "Python answered too few lines";
}

}  // namespace
}  // namespace rig_node_test
