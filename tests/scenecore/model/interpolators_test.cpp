#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "rig_engine/interpolators/quaternion_lerp.h"
#include "rig_engine/interpolators/s2.h"

namespace {

using rig_engine::interpolators::lerp;
using rig_engine::interpolators::S2;

TEST(S2LerpTest, ShortVectorsHaveNoDirection) {
    const Eigen::Vector3f b(0, 2, 0);
    EXPECT_TRUE(lerp(S2(Eigen::Vector3f::Zero()), S2(b), 0.25f).vector().isApprox(0.25f * b));
    EXPECT_TRUE(lerp(S2(b), S2(Eigen::Vector3f(0, 0, 1e-7f)), 0.25f).vector().isApprox(0.75f * b));
}

TEST(S2LerpTest, TurnsDirectionAndInterpolatesLength) {
    const auto r = lerp(S2(Eigen::Vector3f(1, 0, 0)), S2(Eigen::Vector3f(0, 0, 3)), 1.f / 3.f).vector();
    EXPECT_NEAR(r.norm(), 1.f + 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(std::atan2(r.z(), r.x()), M_PI / 6, 1e-5f);
    // Opposite directions turn about some perpendicular axis.
    const auto o = lerp(S2(Eigen::Vector3f(1, 0, 0)), S2(Eigen::Vector3f(-1, 0, 0)), 0.5f).vector();
    EXPECT_NEAR(o.x(), 0.f, 1e-5f);
    EXPECT_NEAR(o.norm(), 1.f, 1e-5f);
}

// Checked against SciPy's Slerp, which also interpolates without a sign flip when given
// the rotations as they are (both quaternions here are in the same hemisphere).
TEST(QuaternionLerpTest, MatchesScipySlerp) {
    const Eigen::Quaternionf a(Eigen::AngleAxisf(0.3f, Eigen::Vector3f(0, 1, 0)));
    const Eigen::Quaternionf b(Eigen::AngleAxisf(1.7f, Eigen::Vector3f(1, 1, 0).normalized()));
    const std::string script = "import numpy as np\n"
                               "from scipy.spatial.transform import Rotation as R, Slerp\n"
                               "a=R.from_rotvec([0,0.3,0]); b=R.from_rotvec(np.array([1,1,0])/np.sqrt(2)*1.7)\n"
                               "q=Slerp([0,1],R.concatenate([a,b]))([0.35]).as_quat()[0]\n"
                               "print(' '.join('%.7f'%v for v in q))\n";
    const std::string command = std::string(VK_PYTHON) + " -c \"" + script + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    float x, y, z, w;
    ASSERT_EQ(std::fscanf(pipe.get(), "%f %f %f %f", &x, &y, &z, &w), 4);
    const auto r = lerp(a, b, 0.35f);
    EXPECT_NEAR(r.x(), x, 1e-5f);
    EXPECT_NEAR(r.y(), y, 1e-5f);
    EXPECT_NEAR(r.z(), z, 1e-5f);
    EXPECT_NEAR(r.w(), w, 1e-5f);
}

TEST(QuaternionLerpTest, EqualAndOppositeGiveTheFirst) {
    const Eigen::Quaternionf a(Eigen::AngleAxisf(0.3f, Eigen::Vector3f(0, 1, 0)));
    EXPECT_TRUE(lerp(a, a, 0.5f).coeffs().isApprox(a.coeffs()));
    EXPECT_TRUE(lerp(a, Eigen::Quaternionf(-a.coeffs()), 0.5f).coeffs().isApprox(a.coeffs()));
    // No turn toward the shorter arc: the far way round passes through other rotations.
    const Eigen::Quaternionf far(-Eigen::Quaternionf(Eigen::AngleAxisf(0.5f, Eigen::Vector3f(0, 1, 0))).coeffs());
    EXPECT_GT(lerp(a, far, 0.5f).angularDistance(a), 1.f);
}

}  // namespace
