#include "rig_engine/interpolators/spherical_spline.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/detail/erased_type_range_ref.h"
#include "rig_engine/interpolators/s3.h"
#include "support/python_reference.h"

namespace {

namespace ri = rig_engine::interpolators;
using domain::scene::interpolation::detail::erase_range;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using Eigen::Vector4f;
using ri::S2;

// Points on a short arc near the identity, so that the sphere is almost flat there.
std::vector<Quaternionf> short_arc(std::mt19937& random, int n) {
    std::normal_distribution<float> g(0.f, 0.02f);
    std::vector<Quaternionf> out;
    for (int i = 0; i < n; ++i) out.push_back(Quaternionf(Vector4f(g(random), g(random), g(random), 1.f).normalized()));
    return out;
}

// On short arcs the inner derivatives of the spherical spline approach the clamped cubic
// spline of the flat coordinates, whose end derivatives are the given ones.
TEST(SphericalSplineTest, InnerDerivativesApproachScipyClampedCubicSpline) {
    std::mt19937 random(3);
    const std::vector<int> frames{0, 3, 7, 8, 14, 20};
    const auto q = short_arc(random, static_cast<int>(frames.size()));
    const Vector4f ds = ri::log(q[0], q[1]) / 3.f;
    const Vector4f de = ri::log(q[5], q[4]) / -6.f;
    int sweeps = 0;
    const auto r = ri::S_bezier_spline(ds, de, erase_range<Quaternionf>(q), erase_range<int>(frames), &sweeps);
    EXPECT_GT(sweeps, 0);
    EXPECT_LE(sweeps, 128);
    std::vector<double> input;
    for (const int f : frames) input.push_back(f);
    for (const auto& p : q)
        for (int c = 0; c < 4; ++c) input.push_back(p.coeffs()[c]);
    for (int c = 0; c < 4; ++c) input.push_back(ds[c]);
    for (int c = 0; c < 4; ++c) input.push_back(de[c]);
    const auto out = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.interpolate import CubicSpline\n"
        "v=np.loadtxt(sys.argv[1]); n=6\n"
        "t=v[:n]; y=v[n:5*n].reshape(n,4); ds=v[5*n:5*n+4]; de=v[5*n+4:]\n"
        "for c in range(4):\n"
        "  s=CubicSpline(t,y[:,c],bc_type=((1,ds[c]),(1,de[c])))\n"
        "  print(' '.join('%.9g'%x for x in s(t,1)))\n",
        input);
    ASSERT_EQ(out.size(), 24u);
    for (std::size_t j = 1; j + 1 < frames.size(); ++j) {
        const Vector4f flat((float(out[j])), float(out[6 + j]), float(out[12 + j]), float(out[18 + j]));
        // Compared within the tangent space at the sample.
        const Vector4f expected = flat - q[j].coeffs() * flat.dot(q[j].coeffs());
        EXPECT_LT((r[j] - expected).norm(), 0.03f * expected.norm() + 1e-5f)
            << j << ": " << r[j].transpose() << " vs " << expected.transpose();
    }
    EXPECT_EQ(r.front(), ds);
    EXPECT_EQ(r.back(), de);
}

TEST(SphericalSplineTest, DirectionSplineApproachesTheFlatSplineToo) {
    const std::vector<int> frames{0, 5, 10, 15};
    const std::vector<S2> p{S2(Vector3f(0.00f, 0.00f, 1.f).normalized()), S2(Vector3f(0.02f, 0.01f, 1.f).normalized()),
                            S2(Vector3f(0.03f, 0.03f, 1.f).normalized()), S2(Vector3f(0.06f, 0.02f, 1.f).normalized())};
    const Vector3f ds = ri::log(p[0], p[1]) / 5.f;
    const Vector3f de = ri::log(p[3], p[2]) / -5.f;
    const auto r = ri::S_bezier_spline(ds, de, erase_range<S2>(p), erase_range<int>(frames));
    // Uniform knots: d_(j-1) + 4 d_j + d_(j+1) = 3 (p_(j+1) - p_(j-1)) / h.
    const Vector3f chord1 = (p[2].vector() - p[0].vector()) * 3.f / 5.f;
    const Vector3f chord2 = (p[3].vector() - p[1].vector()) * 3.f / 5.f;
    const Vector3f d1 = (4.f * (chord1 - ds) - (chord2 - de)) / 15.f;
    const Vector3f d2 = (4.f * (chord2 - de) - (chord1 - ds)) / 15.f;
    EXPECT_LT((r[1] - d1).norm(), 0.02f * d1.norm());
    EXPECT_LT((r[2] - d2).norm(), 0.02f * d2.norm());
}

TEST(SphericalSplineTest, TwoSamplesRunNoSweep) {
    const std::vector<int> frames{0, 10};
    const std::vector<Quaternionf> q{Quaternionf::Identity(), Quaternionf(Eigen::AngleAxisf(0.5f, Vector3f::UnitX()))};
    int sweeps = -1;
    const Vector4f ds(0.1f, 0.f, 0.f, 0.f);
    const Vector4f de(0.f, 0.2f, 0.f, 0.f);
    const auto r = ri::S_bezier_spline(ds, de, erase_range<Quaternionf>(q), erase_range<int>(frames), &sweeps);
    EXPECT_EQ(sweeps, 0);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], ds);
    EXPECT_EQ(r[1], de);
}

TEST(SphericalSplineTest, CatmullRomPassesThroughItsInnerPoints) {
    const Quaternionf a(Eigen::AngleAxisf(0.1f, Vector3f::UnitX()));
    const Quaternionf b(Eigen::AngleAxisf(0.4f, Vector3f::UnitY()));
    const Quaternionf c(Eigen::AngleAxisf(0.3f, Vector3f(1, 1, 0).normalized()));
    const Quaternionf d(Eigen::AngleAxisf(0.2f, Vector3f::UnitZ()));
    EXPECT_LT((ri::catmull_rom(a, b, c, d, 0.f, 2.f, 5.f, 6.f, 2.f).coeffs() - b.coeffs()).norm(), 1e-6f);
    EXPECT_LT((ri::catmull_rom(a, b, c, d, 0.f, 2.f, 5.f, 6.f, 5.f).coeffs() - c.coeffs()).norm(), 1e-6f);
    EXPECT_NEAR(ri::catmull_rom(a, b, c, d, 0.f, 2.f, 5.f, 6.f, 3.3f).norm(), 1.f, 1e-6f);
}

struct Clamp_case {
    Vector3f before;
    Vector3f after;
    bool unchanged;
};

// A neighbour more than 30 degrees away leaves slow motion alone; one in the sample's own
// direction stops it.
TEST(VelocityClampTest, ClampsOnlyWithinTheThreshold) {
    const Vector3f mid(0, 0, 1);
    const Vector3f d(0.001f, 0.f, 0.f);
    const float far = 0.6f;  // about 34 degrees
    for (const auto& c : {Clamp_case{{-std::sin(far), 0, std::cos(far)}, {std::sin(far), 0, std::cos(far)}, true},
                          Clamp_case{mid, {std::sin(far), 0, std::cos(far)}, false},
                          Clamp_case{{-std::sin(far), 0, std::cos(far)}, mid, false}}) {
        const std::vector<S2> p{S2(c.before), S2(mid), S2(c.after)};
        const int frames[3] = {0, 100, 200};
        const bool all[3] = {true, true, true};
        Vector3f out = d;
        ri::S_velocities_clamp(out, erase_range<S2>(p), frames, erase_range<bool>(all));
        if (c.unchanged)
            EXPECT_EQ(out, d);
        else
            EXPECT_LT(out.norm(), 1e-6f) << out.transpose();
    }
}

}  // namespace
