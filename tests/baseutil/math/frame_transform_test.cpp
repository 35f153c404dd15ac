#include "common/math/relax/frame_transform.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "support/python_reference.h"

namespace {

using math::relax::frameToTransform;
using math::relax::tryFrameToTransform;

TEST(FrameTransformTest, DegenerateFramesGiveNothing) {
    const Eigen::Vector3f m(1, 2, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Eigen::Vector3f direction, additional;
    };
    const Case cases[] = {
        {"direction within epsilon", m + Eigen::Vector3f(0, 0.5e-3f, 0), m + Eigen::Vector3f(1, 0, 0)},
        {"additional within epsilon", m + Eigen::Vector3f(0, 1, 0), m + Eigen::Vector3f(0, 0, 0.9e-3f)},
        {"collinear", m + Eigen::Vector3f(1, 1, 1), m + Eigen::Vector3f(-2, -2, -2)},
        {"not a number", m + Eigen::Vector3f(nan, 1, 0), m + Eigen::Vector3f(1, 0, 0)},
        {"infinite", m + Eigen::Vector3f(0, 1, 0), m + Eigen::Vector3f(inf, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(tryFrameToTransform(m, c.direction, c.additional, 1e-3f).has_value()) << c.what;
        EXPECT_FALSE(
            tryFrameToTransform(m.cast<double>(), c.direction.cast<double>(), c.additional.cast<double>(), 1e-3)
                .has_value())
            << c.what;
    }
    try {
        frameToTransform<float>(m, m, m + Eigen::Vector3f(1, 0, 0));
        FAIL();
    } catch (const common::ZvkException& e) {
        EXPECT_STREQ(e.what(), "Failed to create frame transform");
    }
}

TEST(FrameTransformTest, TheCanonicalFrameIsTheIdentity) {
    const auto frame = frameToTransform<float>({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(frame.translation, Eigen::Vector3f::Zero());
    EXPECT_TRUE(frame.rotation.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));
    const Eigen::Vector3f m(4, 5, 6);
    const auto moved = frameToTransform<float>(m, m + Eigen::Vector3f(0, 0, 3), m + Eigen::Vector3f(2, 0, 1));
    EXPECT_EQ(moved.translation, m);
    EXPECT_TRUE(moved.apply(Eigen::Vector3f(1, 2, 3)).isApprox(m + Eigen::Vector3f(1, 2, 3)));
}

// SciPy's quaternion of the matrix whose columns are the axes (equal up to sign).
TEST(FrameTransformTest, RotationMatchesScipyFromMatrix) {
    std::mt19937 random(17);
    std::normal_distribution<double> normal;
    std::vector<double> input;
    std::vector<std::array<Eigen::Vector3d, 3>> cases;
    for (int i = 0; i < 100; ++i) {
        std::array<Eigen::Vector3d, 3> points;
        for (auto& p : points) p = Eigen::Vector3d(normal(random), normal(random), normal(random));
        cases.push_back(points);
        for (const auto& p : points) input.insert(input.end(), {p.x(), p.y(), p.z()});
    }
    const auto output = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.spatial.transform import Rotation as R\n"
        "for m,d,a in np.loadtxt(sys.argv[1]).reshape(-1,3,3):\n"
        "  z=(d-m)/np.linalg.norm(d-m); y=np.cross(z,(a-m)/np.linalg.norm(a-m))\n"
        "  y/=np.linalg.norm(y); x=np.cross(y,z)\n"
        "  print(' '.join('%.17g'%v for v in R.from_matrix(np.column_stack([x,y,z])).as_quat()))\n",
        input);
    ASSERT_EQ(output.size(), cases.size() * 4);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [m, d, a] = cases[i];
        const Eigen::Vector4d expected(output[4 * i], output[4 * i + 1], output[4 * i + 2], output[4 * i + 3]);
        const auto precise = tryFrameToTransform(m, d, a, 1e-6);
        ASSERT_TRUE(precise.has_value()) << i;
        const Eigen::Vector4d r = precise->rotation.coeffs();
        EXPECT_LT(std::min((r - expected).norm(), (r + expected).norm()), 1e-12) << i;
        const auto single = tryFrameToTransform(m.cast<float>(), d.cast<float>(), a.cast<float>(), 1e-6f);
        ASSERT_TRUE(single.has_value()) << i;
        const Eigen::Vector4d s = single->rotation.coeffs().cast<double>();
        EXPECT_LT(std::min((s - expected).norm(), (s + expected).norm()), 1e-5) << i;
        // The additional point lies in the local X-Z plane on +X.
        const Eigen::Vector3d local = precise->rotation.inverse() * (a - m);
        EXPECT_NEAR(local.y(), 0, 1e-12) << i;
        EXPECT_GT(local.x(), 0) << i;
    }
}

}  // namespace
