// Random configurations checked against closed-form distances and brute-force ray tests.

#include <cmath>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "domain/scene/collision/layer/posed_shape.h"

namespace layer = domain::scene::collision::layer;
using Eigen::Quaternionf;
using Eigen::Vector3f;

namespace {

class Deepest : public layer::CollideCollector {
public:
    void addHit(const layer::CollideResult& result) override {
        if (!hit || result.depth > hit->depth) hit = result;
    }
    std::optional<layer::CollideResult> hit;
};

// Signed distance from p (box frame) to a box of half extent h rounded by r.
float roundedBoxDistance(const Vector3f& p, const Vector3f& h, float r) {
    const Vector3f q = p.cwiseAbs() - (h - Vector3f::Constant(r));
    return q.cwiseMax(0.0f).norm() + std::min(q.maxCoeff(), 0.0f) - r;
}

// Closest distance between segments [a0, a1] and [b0, b1], by dense sampling refined with a local search.
float segmentDistance(const Vector3f& a0, const Vector3f& a1, const Vector3f& b0, const Vector3f& b1) {
    float best = std::numeric_limits<float>::infinity();
    float bestS = 0.0f;
    float bestT = 0.0f;
    for (int i = 0; i <= 200; ++i)
        for (int j = 0; j <= 200; ++j) {
            const float s = i / 200.0f;
            const float t = j / 200.0f;
            const float d = ((a0 + s * (a1 - a0)) - (b0 + t * (b1 - b0))).norm();
            if (d < best) {
                best = d;
                bestS = s;
                bestT = t;
            }
        }
    for (float step = 0.005f; step > 1e-7f; step *= 0.5f)
        for (int k = 0; k < 8; ++k)
            for (const auto& [ds, dt] : {std::pair{step, 0.0f}, {-step, 0.0f}, {0.0f, step}, {0.0f, -step}}) {
                const float s = std::clamp(bestS + ds, 0.0f, 1.0f);
                const float t = std::clamp(bestT + dt, 0.0f, 1.0f);
                const float d = ((a0 + s * (a1 - a0)) - (b0 + t * (b1 - b0))).norm();
                if (d < best) {
                    best = d;
                    bestS = s;
                    bestT = t;
                }
            }
    return best;
}

Quaternionf randomRotation(std::mt19937& random) {
    std::normal_distribution<float> normal;
    return Quaternionf(normal(random), normal(random), normal(random), normal(random)).normalized();
}

}  // namespace

TEST(CrossCheck, SphereAgainstTurnedRoundedBox) {
    std::mt19937 random(21);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vector3f half(0.6f, 0.3f, 0.9f);
    const float rounding = 0.1f;
    const float radius = 0.25f;
    const auto sphere = layer::Shape::makeSphere(radius);
    for (int i = 0; i < 200; ++i) {
        const Quaternionf turn = randomRotation(random);
        const Vector3f boxPosition(unit(random), unit(random), unit(random));
        const auto box = layer::PosedShape::fromOrigin(layer::Shape::makeBox(half, rounding), boxPosition, turn, 1);
        const Vector3f centre = boxPosition + 1.6f * Vector3f(unit(random), unit(random), unit(random));
        const float expected = roundedBoxDistance(turn.conjugate() * (centre - boxPosition), half, rounding) - radius;
        layer::CollideSettings settings;
        settings.max_separation = 10.0f;
        Deepest collector;
        box.collideShape(*sphere, Vector3f::Ones(), centre, Quaternionf::Identity(), settings, collector);
        ASSERT_TRUE(collector.hit);
        EXPECT_NEAR(-collector.hit->depth, expected, 2e-4f) << i;
        // The contact on the box lies on its surface.
        EXPECT_NEAR(roundedBoxDistance(turn.conjugate() * (collector.hit->contact_on_2 - boxPosition), half, rounding),
                    0.0f, 2e-4f);
    }
}

TEST(CrossCheck, CapsulesAgainstEachOther) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto capsule = layer::Shape::makeCapsule(0.5f, 0.2f);
    for (int i = 0; i < 60; ++i) {
        const Quaternionf turnA = randomRotation(random);
        const Quaternionf turnB = randomRotation(random);
        const Vector3f a(unit(random), unit(random), unit(random));
        const Vector3f b = a + 0.8f * Vector3f(unit(random), unit(random), unit(random));
        const Vector3f axisA = turnA * Vector3f(0, 0.5f, 0);
        const Vector3f axisB = turnB * Vector3f(0, 0.5f, 0);
        const float expected = segmentDistance(a - axisA, a + axisA, b - axisB, b + axisB) - 0.4f;
        const auto posed = layer::PosedShape::fromOrigin(capsule, b, turnB, 1);
        layer::CollideSettings settings;
        settings.max_separation = 10.0f;
        Deepest collector;
        posed.collideShape(*capsule, Vector3f::Ones(), a, turnA, settings, collector);
        ASSERT_TRUE(collector.hit);
        EXPECT_NEAR(-collector.hit->depth, expected, 5e-4f) << i;
    }
}

TEST(CrossCheck, RaysAgainstTurnedRoundedBox) {
    std::mt19937 random(8);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vector3f half(0.5f, 0.8f, 0.3f);
    const float rounding = 0.05f;
    const Quaternionf turn = randomRotation(random);
    const auto box =
        layer::PosedShape::fromOrigin(layer::Shape::makeBox(half, rounding), Vector3f(0.2f, 0.1f, 0), turn, 1);
    const auto distance = [&](const Vector3f& p) {
        return roundedBoxDistance(turn.conjugate() * (p - Vector3f(0.2f, 0.1f, 0)), half, rounding);
    };
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        const Vector3f origin = 3.0f * Vector3f(unit(random), unit(random), unit(random)).normalized();
        const Vector3f target = 0.7f * Vector3f(unit(random), unit(random), unit(random));
        const layer::Ray ray{origin, 2.0f * (target - origin)};
        // Ground truth: march in small steps, then bisect the first sign change.
        std::optional<float> expected;
        for (int step = 1; step <= 4000 && !expected; ++step) {
            float lo = (step - 1) / 4000.0f;
            float hi = step / 4000.0f;
            if (distance(origin + hi * ray.direction) > 0.0f) continue;
            for (int k = 0; k < 40; ++k) {
                const float mid = 0.5f * (lo + hi);
                (distance(origin + mid * ray.direction) > 0.0f ? lo : hi) = mid;
            }
            expected = 0.5f * (lo + hi);
        }
        const auto hit = box.castRay(ray, {});
        ASSERT_EQ(hit.has_value(), expected.has_value()) << i;
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(hit->fraction * ray.direction.norm(), *expected * ray.direction.norm(), 1e-4f) << i;
        const Vector3f point = origin + hit->fraction * ray.direction;
        // The normal is the distance gradient.
        const float e = 1e-3f;
        const Vector3f gradient(distance(point + e * Vector3f::UnitX()) - distance(point - e * Vector3f::UnitX()),
                                distance(point + e * Vector3f::UnitY()) - distance(point - e * Vector3f::UnitY()),
                                distance(point + e * Vector3f::UnitZ()) - distance(point - e * Vector3f::UnitZ()));
        EXPECT_GT(box.surfaceNormal(hit->sub_shape, point).dot(gradient.normalized()), 0.999f) << i;
    }
    EXPECT_GT(hits, 100);
}

TEST(CrossCheck, MeshRaysMatchBruteForce) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3f> vertices;
    const int n = 30;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) vertices.emplace_back(i - n / 2.0f, 0.5f * unit(random), j - n / 2.0f);
    std::vector<layer::Triangle> triangles;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto at = [&](int a, int b) { return static_cast<std::uint32_t>(a * (n + 1) + b); };
            triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    const auto mesh =
        layer::PosedShape::fromOrigin(layer::Shape::makeTriangleMesh(vertices, triangles), Vector3f(0, 1, 0),
                                      Quaternionf(Eigen::AngleAxisf(0.3f, Vector3f::UnitY())), 1);
    const Quaternionf turn(Eigen::AngleAxisf(0.3f, Vector3f::UnitY()));
    layer::RaySettings both;
    both.back_faces_triangles = true;
    for (int i = 0; i < 200; ++i) {
        const Vector3f origin(10 * unit(random), 4 * unit(random), 10 * unit(random));
        const layer::Ray ray{origin, Vector3f(10 * unit(random), 6 * unit(random), 10 * unit(random))};
        std::optional<float> expected;
        for (const auto& t : triangles) {
            const Vector3f a = turn * vertices[t[0]] + Vector3f(0, 1, 0);
            const Vector3f b = turn * vertices[t[1]] + Vector3f(0, 1, 0);
            const Vector3f c = turn * vertices[t[2]] + Vector3f(0, 1, 0);
            Eigen::Matrix3f m;
            m << -ray.direction, b - a, c - a;
            const Vector3f x = m.colPivHouseholderQr().solve(ray.origin - a);
            if (x[0] >= 0 && x[0] <= 1 && x[1] >= 0 && x[2] >= 0 && x[1] + x[2] <= 1 && (!expected || x[0] < *expected))
                expected = x[0];
        }
        const auto hit = mesh.castRay(ray, both);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << i;
        if (hit) {
            EXPECT_NEAR(hit->fraction, *expected, 1e-4f) << i;
        }
    }
}

TEST(CrossCheck, SharedShapesAnswerAlikeFromSeveralThreads) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3f> cloud;
    for (int i = 0; i < 100; ++i) cloud.emplace_back(unit(random), unit(random), unit(random));
    const auto compound = layer::Shape::makeCompound({
        {layer::Shape::makeConvexHull(layer::buildConvexHull(cloud)), Vector3f(-2, 0, 0), Quaternionf::Identity()},
        {layer::Shape::makeTriangleMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {{0, 2, 1}, {0, 3, 2}}),
         Vector3f(2, 0, 0), Quaternionf::Identity()},
    });
    const auto posed = layer::PosedShape::fromOrigin(compound, Vector3f::Zero(), Quaternionf::Identity(), 0);
    std::vector<layer::Ray> rays;
    for (int i = 0; i < 400; ++i)
        rays.push_back({Vector3f(4 * unit(random), 3, unit(random)), Vector3f(unit(random), -6, unit(random))});
    const auto castAll = [&] {
        std::vector<float> fractions;
        for (const auto& ray : rays) {
            const auto hit = posed.castRay(ray, {});
            fractions.push_back(hit ? hit->fraction : -1.0f);
        }
        return fractions;
    };
    const std::vector<float> expected = castAll();
    std::vector<std::vector<float>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) threads.emplace_back([&] { result = castAll(); });
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}
