#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/value_lerp.h"
#include "rig_engine/interpolators/s2.h"
#include "rig_engine/interpolators/s3.h"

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
    const std::string script =
        "import numpy as np\n"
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

// Rotation interpolation takes the shorter arc, like SciPy's Slerp of the two rotations;
// the stored Euler convention is SciPy's intrinsic "XYZ". S2 turns like the rotation that
// takes one direction to the other.
TEST(RotationLerpTest, MatchesScipyOnATable) {
    const std::string script =
        "import numpy as np\n"
        "from scipy.spatial.transform import Rotation as R, Slerp\n"
        "cases=[([0.2,-0.1,0.3],[1.0,0.4,-0.6],0.3),([0.1,0.2,0.3],[2.9,-2.8,3.0],0.6),([3.0,0.1,-3.0],[-3.1,0.2,2.9],"
        "0.5)]\n"
        "for a,b,t in cases:\n"
        "  q=Slerp([0,1],R.from_euler('XYZ',[a,b]))([t]).as_quat()[0]\n"
        "  print(' '.join('%.7f'%v for v in q))\n"
        "u=np.array([1.,2.,0.]); v=np.array([0.,-1.,3.])\n"
        "ax=np.cross(u,v); ang=np.arccos(u@v/np.linalg.norm(u)/np.linalg.norm(v))\n"
        "d=R.from_rotvec(ax/np.linalg.norm(ax)*ang*0.4).apply(u/np.linalg.norm(u))\n"
        "d*=0.6*np.linalg.norm(u)+0.4*np.linalg.norm(v)\n"
        "print(' '.join('%.7f'%x for x in d))\n";
    const std::string command = std::string(VK_PYTHON) + " -c \"" + script + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    const float cases[3][7] = {{0.2f, -0.1f, 0.3f, 1.0f, 0.4f, -0.6f, 0.3f},
                               {0.1f, 0.2f, 0.3f, 2.9f, -2.8f, 3.0f, 0.6f},
                               {3.0f, 0.1f, -3.0f, -3.1f, 0.2f, 2.9f, 0.5f}};
    for (const auto& c : cases) {
        float x, y, z, w;
        ASSERT_EQ(std::fscanf(pipe.get(), "%f %f %f %f", &x, &y, &z, &w), 4);
        const auto r = domain::scene::model::lerpRotation(math::Rotation(Eigen::Vector3f(c[0], c[1], c[2])),
                                                          math::Rotation(Eigen::Vector3f(c[3], c[4], c[5])), c[6]);
        const Eigen::Quaternionf q = r.toQuaternion().normalized();
        EXPECT_NEAR(std::abs(q.dot(Eigen::Quaternionf(w, x, y, z))), 1.f, 1e-5f);
    }
    float dx, dy, dz;
    ASSERT_EQ(std::fscanf(pipe.get(), "%f %f %f", &dx, &dy, &dz), 3);
    const auto s = lerp(S2(Eigen::Vector3f(1, 2, 0)), S2(Eigen::Vector3f(0, -1, 3)), 0.4f).vector();
    EXPECT_TRUE(s.isApprox(Eigen::Vector3f(dx, dy, dz), 1e-5f)) << s.transpose();
}

}  // namespace
