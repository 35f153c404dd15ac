// Linear blend skinning of plain lists: the documented cases, the count checks, and a random
// skin against NumPy's evaluation of the same sum.

#include "domain/scene/assets/skinned_mesh_calc.h"

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <Eigen/Geometry>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "scenecore/rig_node/python_reference.h"

namespace {

namespace geometry = common::geometry;
namespace skinning = domain::scene::assets::skinned_mesh_calc;
using Eigen::Matrix4f;
using Eigen::Vector3f;
using Eigen::Vector4f;
using testing::ThrowsMessage;
using Weights = std::vector<std::vector<geometry::VertexWeight>>;

Matrix4f translation(float x, float y, float z) {
    Matrix4f m = Matrix4f::Identity();
    m.block<3, 1>(0, 3) = Vector3f(x, y, z);
    return m;
}

TEST(SkinnedMeshCalc, DocumentedCases) {
    const Matrix4f I = Matrix4f::Identity();
    const struct {
        const char* what;
        geometry::Vector4fList positions;
        Weights weights;
        geometry::Matrix4fList joints;
        std::vector<Vector3f> expected;
    } cases[] = {
        {"empty", {}, {}, {}, {}},
        {"identity", {{1, 2, 3, 1}}, {{{0, 1.f}}}, {I}, {{1, 2, 3}}},
        {"two halves",
         {{0, 0, 0, 1}},
         {{{0, 0.5f}, {1, 0.5f}}},
         {translation(2, 0, 0), translation(0, 2, 0)},
         {{1, 1, 0}}},
        {"weights not normalised", {{1, 2, 3, 1}}, {{{0, 2.f}}}, {I}, {{2, 4, 6}}},
        {"no influence", {{1, 2, 3, 1}}, {{}}, {I}, {{0, 0, 0}}},
        {"w takes part unchanged", {{1, 0, 0, 0}}, {{{0, 1.f}}}, {translation(5, 5, 5)}, {{1, 0, 0}}},
    };
    for (const auto& c : cases) {
        const geometry::Matrix4fList inverseBind(c.joints.size(), I);
        EXPECT_EQ(skinning::calc(c.positions, c.weights, inverseBind, I, c.joints), c.expected) << c.what;
    }
}

TEST(SkinnedMeshCalc, BindShapeAndInverseBindApplyInOrder) {
    // p' = J · IB · B · p with a scale, a translation and a rotation that do not commute.
    const Matrix4f bindShape = Eigen::Affine3f(Eigen::Scaling(2.f, 1.f, 1.f)).matrix();
    const Matrix4f inverseBind = translation(-1, 0, 0);
    const Matrix4f joint = Eigen::Affine3f(Eigen::AngleAxisf(float(M_PI / 2), Vector3f::UnitZ())).matrix();
    const auto posed = skinning::calc({{1, 0, 0, 1}}, {{{0, 1.f}}}, {inverseBind}, bindShape, {joint});
    ASSERT_EQ(posed.size(), 1u);
    EXPECT_TRUE(posed[0].isApprox(Vector3f(0, 1, 0), 1e-6f)) << posed[0].transpose();
}

TEST(SkinnedMeshCalc, CountMismatchesAreRefused) {
    const Matrix4f I = Matrix4f::Identity();
    EXPECT_THAT(
        [&] {
            skinning::calc({{0, 0, 0, 1}, {0, 0, 0, 1}}, Weights(3), {I}, I, {I});
        },
        ThrowsMessage<common::ZvkException>("skinned_mesh_calc: different weights and positions count"));
    EXPECT_THAT(
        [&] {
            skinning::calc({{0, 0, 0, 1}}, Weights(1), {I}, I, {I, I});
        },
        ThrowsMessage<common::ZvkException>(
            "skinned_mesh_calc: different jointMatrices and inverseBindMatrices count"));
    // The weights check comes first.
    EXPECT_THAT([&] { skinning::calc({}, Weights(1), {I}, I, {}); },
                ThrowsMessage<common::ZvkException>("skinned_mesh_calc: different weights and positions count"));
    // An influence outside the joints is bad input, never a read outside the lists.
    EXPECT_THROW(skinning::calc({{0, 0, 0, 1}}, {{{1, 1.f}}}, {I}, I, {I}), common::ZvkException);
    EXPECT_THROW(skinning::calc({{0, 0, 0, 1}}, {{{-1, 1.f}}}, {I}, I, {I}), common::ZvkException);
}

TEST(SkinnedMeshCalc, RandomSkinMatchesNumPy) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    const int joints = 5;
    const int points = 40;
    std::ostringstream input;
    input.precision(9);
    const auto matrix = [&] {
        Matrix4f m = Matrix4f::Identity();
        m.topRows<3>() = Eigen::Matrix<float, 3, 4>::NullaryExpr([&] { return u(random); });
        for (int k = 0; k < 16; ++k) input << m(k / 4, k % 4) << ' ';
        input << '\n';
        return m;
    };
    geometry::Matrix4fList inverseBind;
    geometry::Matrix4fList globals;
    for (int j = 0; j < joints; ++j) inverseBind.push_back(matrix());
    for (int j = 0; j < joints; ++j) globals.push_back(matrix());
    const Matrix4f bindShape = matrix();
    geometry::Vector4fList positions;
    Weights weights;
    for (int i = 0; i < points; ++i) {
        positions.emplace_back(u(random), u(random), u(random), 1.f);
        weights.emplace_back();
        input << positions.back().x() << ' ' << positions.back().y() << ' ' << positions.back().z();
        for (int k = 0; k < i % 5; ++k) {
            weights.back().push_back({static_cast<int>(random() % joints), u(random)});
            input << ' ' << weights.back().back().index << ' ' << weights.back().back().weight;
        }
        input << '\n';
    }
    const std::string output = rig_node_test::run_python(R"(
import sys
import numpy as np
rows = [[float(x) for x in l.split()] for l in open(sys.argv[1])]
J = 5
ib = [np.array(r).reshape(4, 4) for r in rows[0:J]]
g = [np.array(r).reshape(4, 4) for r in rows[J:2 * J]]
b = np.array(rows[2 * J]).reshape(4, 4)
for r in rows[2 * J + 1:]:
    q = b @ np.array([r[0], r[1], r[2], 1.0])
    s = np.zeros(4)
    for k in range(3, len(r), 2):
        j, w = int(r[k]), r[k + 1]
        s += w * ((g[j] @ ib[j]) @ q)
    print(' '.join(repr(x) for x in s[:3]))
)",
                                                         input.str());
    const auto posed = skinning::calc(positions, weights, inverseBind, bindShape, globals);
    std::istringstream lines(output);
    std::size_t i = 0;
    for (float x, y, z; lines >> x >> y >> z; ++i) {
        ASSERT_LT(i, posed.size());
        EXPECT_TRUE(posed[i].isApprox(Vector3f(x, y, z), 1e-4f) || (posed[i] - Vector3f(x, y, z)).norm() < 1e-5f)
            << i << ": " << posed[i].transpose() << " vs " << x << ' ' << y << ' ' << z;
    }
    EXPECT_EQ(i, posed.size()) << "Python reference did not run";
}

}  // namespace
