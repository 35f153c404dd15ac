#include <cmath>
#include <random>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "rig_engine/interpolators/s2.h"
#include "rig_engine/interpolators/s3.h"
#include "support/python_reference.h"

namespace {

namespace gi = rig_engine::interpolators;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using Eigen::Vector4f;
using gi::S2;

constexpr float kPi = 3.14159265358979f;

Vector3f randomVector(std::mt19937& random, float scale = 1.f) {
    std::normal_distribution<float> normal;
    return scale * Vector3f(normal(random), normal(random), normal(random));
}

Quaternionf randomQuaternion(std::mt19937& random) {
    std::normal_distribution<float> normal;
    return Quaternionf(Vector4f(normal(random), normal(random), normal(random), normal(random)).normalized());
}

TEST(S2GeodesicTest, EdgeCases) {
    const Vector3f x(1, 0, 0);
    EXPECT_EQ(gi::log(S2(x), S2(3 * x)), Vector3f::Zero());
    EXPECT_EQ(gi::log(S2(x), S2(-x)), Vector3f::Zero());
    EXPECT_TRUE(gi::log(S2(2, 0, 0), S2(0, 3, 0)).isApprox(Vector3f(0, kPi / 2, 0), 1e-6f));
    EXPECT_EQ(gi::exp(S2(1, 2, 3), Vector3f::Zero(), 0.7f).vector(), Vector3f(1, 2, 3));
    EXPECT_TRUE(gi::exp(S2(2, 0, 0), Vector3f(0, kPi / 2, 0), 1.f).vector().isApprox(Vector3f(0, 2, 0), 1e-6f));
    const Vector3f v(0.3f, -1.f, 2.f);
    EXPECT_TRUE(gi::parallel_transport(S2(1, 1, 0), S2(2, 2, 0), v).isApprox(v, 1e-6f));
    EXPECT_EQ(gi::proj(Vector3f(0, -2, 0), S2(0, 3, 0)), Vector3f::Zero());
    EXPECT_TRUE(gi::proj(Vector3f(2, 4, 6), S2(1, 2, 3)).isZero(1e-6f));
    EXPECT_FALSE(gi::proj(v, S2(0, 0, 0)).allFinite());
}

TEST(S2GeodesicTest, LerpEndsAndShortVectors) {
    const S2 a(0, 3, 4), b(-2, 0, 0);
    EXPECT_TRUE(gi::lerp(a, b, 0.f).vector().isApprox(a.vector(), 1e-6f));
    EXPECT_TRUE(gi::lerp(a, b, 1.f).vector().isApprox(b.vector(), 1e-6f));
    EXPECT_EQ(gi::lerp(S2(0, 0, 0), b, 0.25f).vector(), 0.25f * b.vector());
    EXPECT_EQ(gi::lerp(a, S2(0, 0, 1e-7f), 0.25f).vector(), 0.75f * a.vector());
    // Nearly opposite: turns about an axis perpendicular to both, keeping the length.
    const Vector3f from(1, 0, 0), to(-1, 1e-4f, 0);
    const Vector3f half = gi::lerp(S2(from), S2(to), 0.5f).vector();
    EXPECT_NEAR(half.norm(), 1.f, 1e-5f);
    EXPECT_NEAR(half.dot(from), 0.f, 1e-3f);
    EXPECT_TRUE(gi::lerp(S2(from), S2(to), 1.f).vector().isApprox(to.normalized(), 1e-4f));
}

// Eigen's rotation between the directions, partly applied by its slerp, in double precision.
Eigen::Vector3d eigenLerp(const Vector3f& a, const Vector3f& b, float t) {
    const Eigen::Vector3d ua = a.cast<double>().normalized(), ub = b.cast<double>().normalized();
    const Eigen::Quaterniond rotation = Eigen::Quaterniond::FromTwoVectors(ua, ub);
    const double length = (1 - t) * a.cast<double>().norm() + t * b.cast<double>().norm();
    return length * (Eigen::Quaterniond::Identity().slerp(t, rotation) * ua);
}

TEST(S2GeodesicTest, LerpMatchesEigenInDoublePrecision) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> fraction(0.f, 1.f);
    for (int i = 0; i < 200; ++i) {
        const Vector3f a = randomVector(random), b = randomVector(random, 2.f);
        const float t = fraction(random);
        const Vector3f r = gi::lerp(S2(a), S2(b), t).vector();
        EXPECT_TRUE(r.cast<double>().isApprox(eigenLerp(a, b, t), 1e-5)) << i;
    }
}

// The earlier lerp took the angle from arccos of the cosine, which single precision cannot
// resolve near 1: directions closer than 1e-2 rad came out up to 3e-4 rad off the arc.
TEST(S2GeodesicTest, LerpOfCloseDirectionsStaysOnTheArc) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> fraction(0.f, 1.f);
    std::uniform_real_distribution<float> exponent(-5.f, -2.f);
    double worst = 0;
    for (int i = 0; i < 500; ++i) {
        const Vector3f a = randomVector(random).normalized();
        const Vector3f side = a.unitOrthogonal();
        const float angle = std::pow(10.f, exponent(random));
        const Vector3f b = Eigen::AngleAxisf(angle, a.cross(side).normalized()) * a;
        const float t = fraction(random);
        const Eigen::Vector3d r = gi::lerp(S2(a), S2(b), t).vector().cast<double>();
        const Eigen::Vector3d expected = eigenLerp(a, b, t);
        worst = std::max(worst, std::atan2(r.cross(expected).norm(), r.dot(expected)));
    }
    EXPECT_LT(worst, 1e-6);
}

TEST(S2GeodesicTest, LogExpAndTransportAgree) {
    std::mt19937 random(3);
    for (int i = 0; i < 100; ++i) {
        const S2 a(randomVector(random)), b(randomVector(random));
        const Vector3f tangent = gi::log(a, b);
        EXPECT_NEAR(tangent.dot(a.vector()), 0.f, 1e-4f) << i;
        const float angle = std::acos(std::clamp(a.vector().normalized().dot(b.vector().normalized()), -1.f, 1.f));
        EXPECT_NEAR(tangent.norm(), angle, 1e-4f) << i;
        EXPECT_TRUE(gi::exp(a, tangent, 1.f).vector().isApprox(a.vector().norm() * b.vector().normalized(), 1e-4f))
            << i;
        // Carried along the geodesic, the tangent towards b becomes the one pointing away from a.
        EXPECT_TRUE(gi::parallel_transport(a, b, tangent).isApprox(-gi::log(b, a), 1e-3f)) << i;
        EXPECT_NEAR(gi::proj(randomVector(random), a).dot(a.vector()), 0.f, 1e-4f) << i;
    }
}

TEST(S3GeodesicTest, EdgeCases) {
    const Quaternionf p(Eigen::AngleAxisf(0.4f, Vector3f(1, 2, 0).normalized()));
    const Quaternionf q(Eigen::AngleAxisf(-1.1f, Vector3f(0, 1, 1).normalized()));
    EXPECT_TRUE(gi::lerp(p, p, 0.3f).coeffs().isApprox(p.coeffs()));
    EXPECT_EQ(gi::lerp(p, Quaternionf(-p.coeffs()), 0.3f).coeffs(), p.coeffs());
    EXPECT_NEAR(gi::lerp(p, q, 0.3f).norm(), 1.f, 1e-6f);
    const Vector4f v(0.1f, -0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(gi::parallel_transport(p, p, v).isApprox(v, 1e-6f));
    EXPECT_EQ(gi::log(p, p), Vector4f::Zero());
    EXPECT_EQ(gi::exp(p, Vector4f::Zero(), 1.f).coeffs(), p.coeffs());
}

TEST(S3GeodesicTest, LogExpTransportAndProjectionAgree) {
    std::mt19937 random(5);
    for (int i = 0; i < 100; ++i) {
        const Quaternionf p = randomQuaternion(random), q = randomQuaternion(random);
        const Vector4f tangent = gi::log(p, q);
        EXPECT_NEAR(tangent.dot(p.coeffs()), 0.f, 1e-4f) << i;
        EXPECT_TRUE(gi::exp(p, tangent, 1.f).coeffs().isApprox(q.coeffs(), 1e-4f)) << i;
        EXPECT_TRUE(gi::exp(p, tangent, 0.4f).coeffs().isApprox(gi::lerp(p, q, 0.4f).coeffs(), 1e-4f)) << i;
        EXPECT_TRUE(gi::parallel_transport(p, q, tangent).isApprox(-gi::log(q, p), 1e-3f)) << i;
        // A tangent off the great circle keeps that part unchanged.
        const Vector4f off = gi::proj(Vector4f::Random(), p);
        EXPECT_NEAR(off.dot(p.coeffs()), 0.f, 1e-5f) << i;
        const Vector4f carried = gi::parallel_transport(p, q, off);
        EXPECT_NEAR(carried.dot(q.coeffs()), 0.f, 1e-4f) << i;
        EXPECT_NEAR(carried.norm(), off.norm(), 1e-4f) << i;
    }
}

// Quaternions a few ten-thousandths of a radian apart have a cosine that rounds to 1; lerp
// used to return the first of them at every t.
TEST(S3GeodesicTest, LerpSeparatesQuaternionsTooCloseForTheCosine) {
    const Quaternionf p(Eigen::AngleAxisf(0.3f, Eigen::Vector3f::UnitX()));
    const Quaternionf q = p * Quaternionf(Eigen::AngleAxisf(4e-4f, Eigen::Vector3f::UnitY()));
    ASSERT_EQ(std::clamp(p.dot(q), -1.f, 1.f), 1.f);
    const Eigen::Vector4f half = gi::lerp(p, q, 0.5f).coeffs();
    const Eigen::Vector4f expected = (p.coeffs() + q.coeffs()).normalized();
    EXPECT_LT((half - expected).norm(), 1e-6f);
    EXPECT_LT((gi::lerp(p, q, 1.f).coeffs() - q.coeffs()).norm(), 1e-6f);
}

// SciPy's Slerp takes the shorter way, which is lerp's way for quaternions with a positive dot.
TEST(S3GeodesicTest, LerpMatchesScipySlerp) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> fraction(0.f, 1.f);
    std::vector<double> input;
    std::vector<std::tuple<Quaternionf, Quaternionf, float>> cases;
    while (cases.size() < 50) {
        const Quaternionf p = randomQuaternion(random), q = randomQuaternion(random);
        if (p.dot(q) <= 0.01f) continue;
        const float t = fraction(random);
        cases.emplace_back(p, q, t);
        for (const auto& r : {p, q}) {
            for (int c = 0; c < 4; ++c) input.push_back(r.coeffs()[c]);
        }
        input.push_back(t);
    }
    const auto output = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.spatial.transform import Rotation as R, Slerp\n"
        "v=np.loadtxt(sys.argv[1]).reshape(-1,9)\n"
        "for r in v:\n"
        "  q=Slerp([0,1],R.from_quat([r[0:4],r[4:8]]))([r[8]]).as_quat()[0]\n"
        "  print(' '.join('%.9f'%x for x in q))\n",
        input);
    ASSERT_EQ(output.size(), cases.size() * 4);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [p, q, t] = cases[i];
        const Eigen::Vector4d expected(output[4 * i], output[4 * i + 1], output[4 * i + 2], output[4 * i + 3]);
        // SciPy may return either sign of the same rotation.
        const Eigen::Vector4d r = gi::lerp(p, q, t).coeffs().cast<double>();
        EXPECT_LT(std::min((r - expected).norm(), (r + expected).norm()), 2e-6) << i;
    }
}

}  // namespace
