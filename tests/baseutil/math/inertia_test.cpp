#include "common/physics/inertia.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "support/python_reference.h"

namespace {

using common::physics::MassAndPos;
using Eigen::Matrix3f;
using Eigen::Vector3f;

TEST(InertiaTest, PointMasses) {
    EXPECT_TRUE(common::physics::am::inertiaTensor({}, Vector3f::Zero()).isZero());
    const Matrix3f single = common::physics::am::inertiaTensor({{2, {1, 0, 0}}}, Vector3f::Zero());
    EXPECT_EQ(single, Matrix3f(Vector3f(0, 2, 2).asDiagonal()));
    const Matrix3f diagonal = common::physics::am::inertiaTensor({{1, {1, 1, 0}}}, Vector3f::Zero());
    EXPECT_EQ(diagonal(0, 1), -1.0f);
    EXPECT_EQ(diagonal(1, 0), -1.0f);
    // About another centre only the offsets count.
    EXPECT_EQ(common::physics::am::inertiaTensor({{1, {3, 3, 2}}}, {2, 2, 2}), diagonal);
}

TEST(InertiaTest, PrincipalMomentsAndAxes) {
    const auto [moments, axes] = common::physics::am::getPrincipalMomentsAndAxes(Vector3f(3, 1, 2).asDiagonal());
    EXPECT_TRUE(moments.isApprox(Vector3f(1, 2, 3)));
    EXPECT_NEAR(axes.determinant(), 1.0f, 1e-6f);
}

TEST(InertiaTest, PrincipalMomentsAgreeWithNumpy) {
    std::mt19937 engine(8);
    std::uniform_real_distribution<float> coordinate(-2, 2), mass(0.1f, 3);
    std::vector<Matrix3f> tensors;
    std::vector<double> input;
    for (int i = 0; i < 50; ++i) {
        std::vector<MassAndPos> points;
        for (int j = 0; j < 5; ++j)
            points.push_back({mass(engine), {coordinate(engine), coordinate(engine), coordinate(engine)}});
        tensors.push_back(common::physics::am::inertiaTensor(points, Vector3f::Zero()));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) input.push_back(tensors.back()(r, c));
    }
    const auto out = vk_test::runPython(R"(
import sys
import numpy as np
for m in np.loadtxt(sys.argv[1]).reshape(-1, 3, 3):
    print(' '.join(repr(float(x)) for x in np.linalg.eigvalsh(m)))
)",
                                        input);
    ASSERT_EQ(out.size(), tensors.size() * 3);
    for (std::size_t i = 0; i < tensors.size(); ++i) {
        const auto [moments, axes] = common::physics::am::getPrincipalMomentsAndAxes(tensors[i]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(moments[k], out[i * 3 + k], 1e-4 * (1 + std::abs(out[i * 3 + k])));
        EXPECT_NEAR(axes.determinant(), 1.0f, 1e-5f);
        EXPECT_TRUE((axes.transpose() * tensors[i] * axes).isApprox(Matrix3f(moments.asDiagonal()), 1e-4f) ||
                    (axes.transpose() * tensors[i] * axes - Matrix3f(moments.asDiagonal())).norm() < 1e-4f);
    }
}

TEST(InertiaTest, Ellipsoids) {
    EXPECT_TRUE(common::getPrincipalMomentsFromEllipsoid({1, 1, 1}, 5).isApprox(Vector3f(2, 2, 2)));
    EXPECT_TRUE(common::getEllipsoidFromPrincipalMoments({2, 2, 2}, 5).isApprox(Vector3f(1, 1, 1)));
    const Vector3f axes(0.5f, 1.5f, 3);
    EXPECT_TRUE(common::getEllipsoidFromPrincipalMoments(common::getPrincipalMomentsFromEllipsoid(axes, 2), 2)
                    .isApprox(axes, 1e-5f));
    EXPECT_TRUE(std::isnan(common::getEllipsoidFromPrincipalMoments({10, 1, 1}, 1).x()));
    EXPECT_FALSE(common::getEllipsoidFromPrincipalMoments({1, 1, 1}, 0).allFinite());
}

TEST(InertiaTest, LocalTensor) {
    const Matrix3f t = Vector3f(1, 2, 3).asDiagonal();
    EXPECT_EQ(common::getLocalInertiaTensor(t, Eigen::Quaternionf::Identity()), t);
    const Eigen::Quaternionf quarter(Eigen::AngleAxisf(3.1415927f / 2, Vector3f::UnitZ()));
    EXPECT_TRUE(common::getLocalInertiaTensor(t, quarter).isApprox(Matrix3f(Vector3f(2, 1, 3).asDiagonal()), 1e-6f));
}

TEST(InertiaTest, RodTensor) {
    const Matrix3f onAxis = common::getTensorOfInertia({0, 0, 0}, {0, 0, 1}, 1, 0);
    EXPECT_TRUE(onAxis.isApprox(Matrix3f(Vector3f(0.1f, 0.1f, 0).asDiagonal()), 1e-6f));
    // Side masses add inertia about the rod's own axis: 0.6·ρ²·width² with ρ = 0.025·length.
    const Matrix3f wide = common::getTensorOfInertia({1, 2, 3}, {0, 0, 2}, 1, 4);
    const float ring = 0.6f * std::pow(0.025f * 2 * 4, 2.0f);
    EXPECT_NEAR(wide(2, 2), ring, 1e-6f);
    EXPECT_NEAR(wide(0, 0), 0.4f + ring / 2, 1e-6f);
}

}  // namespace
