#include "rig_engine/ik/ik_jacobian.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/python_reference.h"

namespace {

using Eigen::MatrixXd;
using Eigen::Vector3d;
using Eigen::VectorXd;
using rig_engine::IK_jacobian;

struct Problem {
    MatrixXd jacobian;  // 3 × n
    Vector3d beta;
    VectorXd weights;  // n
};

// Arms and fills an IK_jacobian with the problem (weights before derivatives).
void fill(IK_jacobian& ik, const Problem& p, bool sdls) {
    const int n = static_cast<int>(p.jacobian.cols());
    ik.ArmMatrices(n, 3);
    ik.set_use_sdls(sdls);
    for (int j = 0; j < n; ++j) ik.SetDoFWeight(j, p.weights[j]);
    ik.SetBetas(0, 3, p.beta);
    // The stored Jacobian is J·diag(√W).
    for (int j = 0; j < n; ++j) ik.SetDerivatives(0, j, p.jacobian.col(j), 1.0);
}

std::vector<Problem> randomProblems(std::mt19937& random, double betaScale, bool weighted) {
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    std::vector<Problem> problems;
    for (int n = 3; n <= 30; ++n) {
        Problem p;
        p.jacobian = MatrixXd::NullaryExpr(3, n, [&] { return normal(random); });
        p.beta = betaScale * Vector3d(normal(random), normal(random), normal(random));
        p.weights = VectorXd::NullaryExpr(n, [&] { return weighted ? weight(random) : 1.0; });
        problems.push_back(std::move(p));
    }
    return problems;
}

std::vector<double> flatten(const std::vector<Problem>& problems) {
    std::vector<double> input{static_cast<double>(problems.size())};
    for (const auto& p : problems) {
        input.push_back(static_cast<double>(p.jacobian.cols()));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < p.jacobian.cols(); ++c) input.push_back(p.jacobian(r, c));
        for (int r = 0; r < 3; ++r) input.push_back(p.beta[r]);
        for (int c = 0; c < p.jacobian.cols(); ++c) input.push_back(p.weights[c]);
    }
    return input;
}

// Reads the problems; for each prints numpy's singular values, the closed-form damped least
// squares Jᵀ(JJᵀ + λ²I)⁻¹β with the damping rule, and the selectively damped update with its
// uncapped largest entry.
constexpr const char* kReference = R"(
import sys, numpy as np
v = [float(x) for x in open(sys.argv[1]).read().split()]
pos = 1
out = []
for _ in range(int(v[0])):
    n = int(v[pos]); pos += 1
    J = np.array(v[pos:pos + 3 * n]).reshape(3, n); pos += 3 * n
    beta = np.array(v[pos:pos + 3]); pos += 3
    W = np.array(v[pos:pos + n]); pos += n
    w = np.linalg.svd(J, compute_uv=False)
    x = np.linalg.norm(beta) / 0.1
    big = w[w > 1e-10]
    wmin = big.min() if len(big) else np.finfo(float).max
    lam = x / 2 if wmin <= x / 2 else (np.sqrt(wmin * (x - wmin)) if wmin < x else 0.0)
    lam2 = min(lam * lam, 10.0)
    dls = J.T @ np.linalg.solve(J @ J.T + lam2 * np.eye(3), beta)
    # SDLS on the weighted Jacobian J·diag(√W).
    Jw = J * np.sqrt(W)
    U, s, Vt = np.linalg.svd(Jw, full_matrices=False)
    blocks = lambda col: sum(np.linalg.norm(col[b:b + 3]) for b in range(0, len(col) - 2, 3))
    colnorm = np.array([blocks(Jw[:, j]) for j in range(n)])
    d = np.zeros(n)
    for i in range(len(s)):
        if s[i] <= 1e-10: continue
        N = blocks(U[:, i]); alpha = U[:, i] @ beta
        step = alpha / s[i] * Vt[i]
        M = np.sum(np.abs(Vt[i]) * colnorm) / s[i]
        mstep = np.max(np.abs(step) * np.sqrt(W))
        g = 0.785 * N / M if N < M else 0.785
        damp = g / mstep if g < mstep else 1.0
        d += 0.8 * np.minimum(1.0, damp / W) * step
    d *= W
    a = np.max(np.abs(d))
    capped = d * (0.785 / (a + 0.785)) if a > 0.785 else d
    out += list(w) + list(dls) + list(capped) + [a]
print(' '.join(repr(float(t)) for t in out))
)";

TEST(IkJacobianTest, MatchesNumpyReferences) {
    std::mt19937 random(11);
    auto problems = randomProblems(random, 1.0, false);
    for (auto& p : randomProblems(random, 0.05, false)) problems.push_back(std::move(p));
    for (auto& p : randomProblems(random, 20.0, true)) problems.push_back(std::move(p));
    const auto reference = vk_test::runPython(kReference, flatten(problems));
    std::size_t at = 0;
    int capped = 0;
    for (std::size_t c = 0; c < problems.size(); ++c) {
        const Problem& p = problems[c];
        const auto n = p.jacobian.cols();
        const bool unweighted = (p.weights.array() == 1.0).all();
        IK_jacobian ik;
        fill(ik, p, false);
        EXPECT_EQ(ik.transposed(), n > 3) << c;
        ik.Invert();
        if (unweighted) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(ik.singular_values()[i], reference[at + i], 1e-12) << c;
            for (int j = 0; j < n; ++j) EXPECT_NEAR(ik.AngleUpdate(j), reference[at + 3 + j], 1e-10) << c;
        }
        at += 3 + n;
        fill(ik, p, true);
        ik.Invert();
        for (int j = 0; j < n; ++j) EXPECT_NEAR(ik.AngleUpdate(j), reference[at + j], 1e-10) << c;
        const double a = reference[at + n];
        at += n + 1;
        EXPECT_LE(ik.AngleUpdateNorm(), 0.785) << c;
        if (a > 0.785) {
            ++capped;
            EXPECT_NEAR(ik.AngleUpdateNorm(), 0.785 * a / (a + 0.785), 1e-12) << c;
        }
    }
    EXPECT_EQ(at, reference.size());
    EXPECT_GT(capped, 0) << "no case reached the cap";
}

// Zero rows make J square, so it is decomposed directly instead of through Jᵀ.
TEST(IkJacobianTest, DecomposingTheTransposeGivesTheSameUpdate) {
    std::mt19937 random(5);
    for (bool sdls : {true, false}) {
        for (const auto& p : randomProblems(random, 2.0, sdls)) {
            const int n = static_cast<int>(p.jacobian.cols());
            if (n % 3 != 0) continue;
            IK_jacobian wide, square;
            fill(wide, p, sdls);
            square.ArmMatrices(n, n);
            square.set_use_sdls(sdls);
            for (int j = 0; j < n; ++j) square.SetDoFWeight(j, p.weights[j]);
            square.SetBetas(0, 3, p.beta);
            for (int b = 3; b < n; b += 3) square.SetBetas(b, 3, Vector3d::Zero());
            for (int j = 0; j < n; ++j) {
                square.SetDerivatives(0, j, p.jacobian.col(j), 1.0);
            }
            ASSERT_TRUE(wide.transposed() || n == 3);
            ASSERT_FALSE(square.transposed());
            wide.Invert();
            square.Invert();
            for (int j = 0; j < n; ++j) EXPECT_NEAR(wide.AngleUpdate(j), square.AngleUpdate(j), 1e-10) << n;
        }
    }
}

TEST(IkJacobianTest, ZeroTaskOrJacobianGivesNoUpdate) {
    std::mt19937 random(3);
    for (bool sdls : {true, false}) {
        auto p = randomProblems(random, 1.0, false)[4];
        p.beta.setZero();
        IK_jacobian ik;
        fill(ik, p, sdls);
        ik.Invert();
        EXPECT_EQ(ik.angle_update(), VectorXd::Zero(p.jacobian.cols()));
        p.beta = Vector3d(1, 2, 3);
        p.jacobian.setZero();
        fill(ik, p, sdls);
        ik.Invert();
        EXPECT_EQ(ik.angle_update(), VectorXd::Zero(p.jacobian.cols()));
    }
}

TEST(IkJacobianTest, SingularValueAtThresholdIsSkipped) {
    for (bool sdls : {true, false}) {
        Problem p{Eigen::Vector3d(1.0, 1e-10, 2.0).asDiagonal().toDenseMatrix(), Vector3d(0.1, 0.1, 0.1),
                  VectorXd::Ones(3)};
        IK_jacobian ik;
        fill(ik, p, sdls);
        ik.Invert();
        EXPECT_EQ(ik.singular_values().minCoeff(), 1e-10);
        EXPECT_EQ(ik.AngleUpdate(1), 0.0) << sdls;
        EXPECT_NE(ik.AngleUpdate(0), 0.0);
        EXPECT_NE(ik.AngleUpdate(2), 0.0);
    }
}

TEST(IkJacobianTest, AngleUpdateNormIsAWeightedMaximum) {
    // J = I with small β: every SDLS value moves its own dof by 0.8·β.
    IK_jacobian ik;
    ik.ArmMatrices(3, 3);
    EXPECT_EQ(ik.AngleUpdateNorm(), 0.0);
    ik.SetBetas(0, 3, Vector3d(0.125, -0.375, 0.25));
    const double normWeights[] = {1.0, 0.5, 2.0};
    for (int j = 0; j < 3; ++j) ik.SetDerivatives(0, j, Vector3d::Unit(j), 1.0);
    ik.Invert();
    EXPECT_NEAR(ik.AngleUpdate(0), 0.1, 1e-15);
    EXPECT_NEAR(ik.AngleUpdate(1), -0.3, 1e-15);
    EXPECT_NEAR(ik.AngleUpdate(2), 0.2, 1e-15);
    EXPECT_NEAR(ik.AngleUpdateNorm(), 0.3, 1e-15);
    for (int j = 0; j < 3; ++j) ik.SetDerivatives(0, j, Vector3d::Unit(j), normWeights[j]);
    ik.Invert();
    EXPECT_NEAR(ik.AngleUpdateNorm(), 0.4, 1e-15);
    IK_jacobian empty;
    empty.ArmMatrices(0, 3);
    EXPECT_EQ(empty.AngleUpdateNorm(), 0.0);
}

TEST(IkJacobianTest, LockFreezesADofAndSolvesTheRest) {
    std::mt19937 random(9);
    for (bool sdls : {true, false}) {
        for (const auto& p : randomProblems(random, 1.0, false)) {
            const int n = static_cast<int>(p.jacobian.cols());
            const int locked = n / 2;
            const double delta = 0.3;
            IK_jacobian ik;
            fill(ik, p, sdls);
            ik.Lock(locked, delta);
            ik.Invert();
            Problem rest = p;
            rest.beta -= p.jacobian.col(locked) * delta;
            rest.jacobian.col(locked).setZero();
            IK_jacobian expected;
            fill(expected, rest, sdls);
            expected.Invert();
            // Its column is zero, so only rounding of the decomposition reaches it.
            EXPECT_NEAR(ik.AngleUpdate(locked), 0.0, 1e-15);
            for (int j = 0; j < n; ++j) EXPECT_NEAR(ik.AngleUpdate(j), expected.AngleUpdate(j), 1e-12) << n;
        }
    }
}

TEST(IkJacobianTest, ArmingResetsDofWeights) {
    std::mt19937 random(2);
    const auto p = randomProblems(random, 3.0, false)[7];
    const int n = static_cast<int>(p.jacobian.cols());
    IK_jacobian fresh, reused;
    fill(fresh, p, true);
    fresh.Invert();
    reused.ArmMatrices(n, 3);
    for (int j = 0; j < n; ++j) reused.SetDoFWeight(j, 4.0);
    fill(reused, p, true);  // arms again, then sets the weights of p (all 1)
    reused.ArmMatrices(n, 3);
    reused.SetBetas(0, 3, p.beta);
    for (int j = 0; j < n; ++j) reused.SetDerivatives(0, j, p.jacobian.col(j), 1.0);
    reused.Invert();
    for (int j = 0; j < n; ++j) EXPECT_EQ(reused.AngleUpdate(j), fresh.AngleUpdate(j));
    // A weight set before arming is gone: the same problem without SetDoFWeight matches.
    IK_jacobian weighted;
    weighted.ArmMatrices(n, 3);
    weighted.SetDoFWeight(0, 9.0);
    weighted.ArmMatrices(n, 3);
    weighted.SetBetas(0, 3, p.beta);
    for (int j = 0; j < n; ++j) weighted.SetDerivatives(0, j, p.jacobian.col(j), 1.0);
    weighted.Invert();
    for (int j = 0; j < n; ++j) EXPECT_EQ(weighted.AngleUpdate(j), fresh.AngleUpdate(j));
}

}  // namespace
