#include "common/math/rotation.h"

#include <cmath>
#include <ostream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "common/math/euler_angles.h"
#include "support/python_reference.h"

namespace {

constexpr float kPi = 3.1415927f;

Eigen::Quaternionf rx(float a) {
    return Eigen::Quaternionf(Eigen::AngleAxisf(a, Eigen::Vector3f::UnitX()));
}
Eigen::Quaternionf ry(float a) {
    return Eigen::Quaternionf(Eigen::AngleAxisf(a, Eigen::Vector3f::UnitY()));
}
Eigen::Quaternionf rz(float a) {
    return Eigen::Quaternionf(Eigen::AngleAxisf(a, Eigen::Vector3f::UnitZ()));
}

// q and −q are the same rotation.
bool sameRotation(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b, float tol = 1e-5f) {
    return std::abs(std::abs(a.dot(b)) - 1.0f) < tol;
}

std::vector<Eigen::Vector3f> randomAngles(int count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> angle(-4.0f, 4.0f);
    std::vector<Eigen::Vector3f> result;
    for (int i = 0; i < count; ++i) result.emplace_back(angle(engine), angle(engine), angle(engine));
    return result;
}

TEST(RotationTest, DefaultAndIdentity) {
    const math::Rotation r;
    EXPECT_EQ(r.angles(), Eigen::Vector3f::Zero());
    EXPECT_TRUE(r.toQuaternion().coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));
    EXPECT_TRUE(r.toRotationMatrix().isIdentity());
    const math::Rotation fromIdentity(Eigen::Quaternionf::Identity());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fromIdentity.angles()[i], 0.0f);
}

TEST(RotationTest, StoredAnglesAreKeptExactly) {
    const Eigen::Vector3f v(-7.5f, 12.0f, 0.25f);
    math::Rotation r(v);
    EXPECT_EQ(r.angles(), v);
    r = Eigen::Vector3f(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(r.angles(), Eigen::Vector3f(1.0f, 2.0f, 3.0f));
    r.angles().y() = 0.5f;
    EXPECT_EQ(r.angles().y(), 0.5f);
}

TEST(RotationTest, ProductOrderOfTheStoredConvention) {
    const float a = 0.7f, b = -0.4f;
    EXPECT_TRUE(sameRotation(math::Rotation(Eigen::Vector3f(0, 0, a)).toQuaternion(), rz(a)));
    const Eigen::Quaternionf q = math::Rotation(Eigen::Vector3f(a, b, 0)).toQuaternion();
    EXPECT_TRUE(sameRotation(q, rx(a) * ry(b)));
    EXPECT_FALSE(sameRotation(q, ry(b) * rx(a)));
}

struct RoundTripCase {
    Eigen::Vector3f in;
    Eigen::Vector3f out;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << "(" << c.in.transpose() << ")";
}

class RotationRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RotationRoundTripTest, QuaternionGivesCanonicalAngles) {
    const auto& c = GetParam();
    const math::Rotation back(math::Rotation(c.in).toQuaternion());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::abs(back.angles()[i]), std::abs(c.out[i]), 2e-6f) << i;
    }
    if (c.out[1] != 0.0f) {
        EXPECT_GT(c.out[1] * back.angles()[1], 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationRoundTripTest,
                         ::testing::Values(RoundTripCase{{0.3f, 0, 0}, {0.3f, 0, 0}},
                                           // A negative first angle comes back in [0, π] with the others flipped.
                                           RoundTripCase{{-0.3f, 0, 0}, {kPi - 0.3f, kPi, kPi}},
                                           RoundTripCase{{-0.5f, 0, 0}, {kPi - 0.5f, kPi, kPi}},
                                           RoundTripCase{{0.2f, 0.4f, -1.1f}, {0.2f, 0.4f, -1.1f}}));

TEST(RotationTest, CanonicalRangesOverRandomRotations) {
    for (const auto& v : randomAngles(2000, 7)) {
        const math::Rotation r(math::Rotation(v).toQuaternion());
        EXPECT_GE(r.angles().x(), 0.0f);
        EXPECT_LE(r.angles().x(), kPi);
        EXPECT_LE(std::abs(r.angles().y()), kPi);
        EXPECT_LE(std::abs(r.angles().z()), kPi);
        EXPECT_TRUE(sameRotation(r.toQuaternion(), math::Rotation(v).toQuaternion())) << v.transpose();
        const math::Rotation viaMatrix(math::Rotation(v).toRotationMatrix());
        EXPECT_TRUE(viaMatrix.angles().isApprox(r.angles(), 1e-5f) ||
                    sameRotation(viaMatrix.toQuaternion(), r.toQuaternion()));
    }
}

TEST(RotationTest, SameRangesAsEigenExtraction) {
    // Eigen's own extraction takes single-precision arc tangents; ours rounds double-precision ones.
    for (const auto& v : randomAngles(1000, 9)) {
        const Eigen::Matrix3f m = math::eulerAnglesToQuaternion(v).toRotationMatrix();
        EXPECT_TRUE((math::rotationMatrixToEurlerAnges(m) - m.eulerAngles(0, 1, 2)).cwiseAbs().maxCoeff() < 1e-5f);
        EXPECT_TRUE((math::rotationMatrixToEurlerAngesXYZ(m) - m.eulerAngles(2, 1, 0)).cwiseAbs().maxCoeff() < 1e-5f);
    }
}

TEST(RotationTest, XyzConvention) {
    const Eigen::Matrix3f m = (rz(0.2f) * ry(0.1f) * rx(0.4f)).toRotationMatrix();
    EXPECT_TRUE(math::rotationMatrixToEurlerAngesXYZ(m).isApprox(Eigen::Vector3f(0.2f, 0.1f, 0.4f), 1e-5f));
    const Eigen::Quaternionf q = rz(0.2f) * ry(0.1f) * rx(0.4f);
    EXPECT_TRUE(math::quaternionToEulerAnglesXYZ(q).isApprox(Eigen::Vector3f(0.4f, 0.1f, 0.2f), 1e-5f));

    std::mt19937 engine(3);
    std::uniform_real_distribution<float> zAngle(0.0f, 3.1f), yAngle(-1.5f, 1.5f), xAngle(-3.1f, 3.1f);
    for (int i = 0; i < 500; ++i) {
        const Eigen::Vector3f v(xAngle(engine), yAngle(engine), zAngle(engine));
        const Eigen::Vector3f back = math::Rotation::fromEulerAnglesXYZ(v).toEulerAnglesXYZ();
        EXPECT_TRUE(back.isApprox(v, 1e-4f) || (back - v).norm() < 1e-4f) << v.transpose() << " / " << back.transpose();
    }
}

TEST(RotationTest, ProductsComposeRightToLeft) {
    const auto angles = randomAngles(200, 11);
    const Eigen::Vector3f v(0.3f, -1.2f, 2.0f);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const math::Rotation r(angles[i]);
        const math::Rotation s(angles[i + 1]);
        EXPECT_TRUE(((r * s) * v).isApprox(r * (s * v), 1e-4f));
        EXPECT_TRUE(((r * s.toQuaternion()) * v).isApprox(r * (s * v), 1e-4f));
        math::Rotation t = r;
        t *= s;
        EXPECT_EQ(t.angles(), (r * s).angles());
        EXPECT_TRUE((r.inverse() * r).toRotationMatrix().isIdentity(1e-5f));
    }
}

TEST(RotationTest, ZeroQuaternionReadsAsIdentity) {
    const math::Rotation r(Eigen::Quaternionf(0, 0, 0, 0));
    EXPECT_TRUE(r.angles().isZero());
    EXPECT_TRUE(math::Rotation().inverse().angles().isZero());
}

TEST(RotationTest, StreamsInEigenFormat) {
    std::ostringstream os;
    os << math::Rotation(Eigen::Vector3f(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(os.str(), "  0 0.5   1");
}

// SciPy's Rotation is an independent reference: 'XYZ' (intrinsic) is the stored convention,
// 'xyz' (extrinsic) the XYZ one, and as_quat() uses the x, y, z, w order.
TEST(RotationTest, AgreesWithScipy) {
    const auto angles = randomAngles(300, 5);
    std::vector<double> input;
    for (const auto& v : angles) input.insert(input.end(), {v.x(), v.y(), v.z()});
    const auto out = vk_test::runPython(R"(
import sys
import numpy as np
from scipy.spatial.transform import Rotation as R
v = np.loadtxt(sys.argv[1]).reshape(-1, 3)
for row in np.hstack([R.from_euler('XYZ', v).as_quat(), R.from_euler('xyz', v).as_quat(),
                      R.from_euler('XYZ', v).as_matrix().reshape(-1, 9)]):
    print(' '.join(repr(float(x)) for x in row))
)",
                                        input);
    ASSERT_EQ(out.size(), angles.size() * 17);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double* row = &out[i * 17];
        const Eigen::Quaternionf stored(static_cast<float>(row[3]), static_cast<float>(row[0]),
                                        static_cast<float>(row[1]), static_cast<float>(row[2]));
        const Eigen::Quaternionf xyz(static_cast<float>(row[7]), static_cast<float>(row[4]), static_cast<float>(row[5]),
                                     static_cast<float>(row[6]));
        EXPECT_TRUE(sameRotation(math::eulerAnglesToQuaternion(angles[i]), stored)) << i;
        EXPECT_TRUE(sameRotation(math::eulerAnglesToQuaternionXYZ(angles[i]), xyz)) << i;
        Eigen::Matrix3f m;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m(r, c) = static_cast<float>(row[8 + r * 3 + c]);
        // Angles extracted from SciPy's matrix rebuild SciPy's rotation.
        EXPECT_TRUE(sameRotation(math::Rotation(m).toQuaternion(), stored)) << i;
        const Eigen::Vector3f xyzAngles = math::quaternionToEulerAnglesXYZ(xyz);
        EXPECT_TRUE(sameRotation(math::eulerAnglesToQuaternionXYZ(xyzAngles), xyz)) << i;
    }
}

}  // namespace
