#include <cmath>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/collision/layer/posed_shape.h"

namespace layer = domain::scene::collision::layer;
using Eigen::Quaternionf;
using Eigen::Vector3f;

namespace {

layer::PosedShape pose(layer::ShapeRef shape, const Vector3f& position = Vector3f::Zero(),
                       const Quaternionf& rotation = Quaternionf::Identity()) {
    return layer::PosedShape::fromOrigin(std::move(shape), position, rotation, 7);
}

struct RayCase {
    const char* name;
    layer::ShapeRef shape;
    Vector3f origin;
    Vector3f direction;
    float fraction;  // negative: no hit
    Vector3f normal;
};

void expectNear(const Vector3f& actual, const Vector3f& expected, float tolerance) {
    EXPECT_LT((actual - expected).norm(), tolerance) << actual.transpose() << " vs " << expected.transpose();
}

layer::ShapeRef unitBox() {
    return layer::Shape::makeBox(Vector3f(1, 2, 3), 0.05f);
}

}  // namespace

TEST(ShapeRay, AnalyticHitsAndNormals) {
    const float s = std::sqrt(0.5f);
    const std::vector<RayCase> cases = {
        {"sphere head on", layer::Shape::makeSphere(1.0f), {0, 0, -5}, {0, 0, 10}, 0.4f, {0, 0, -1}},
        {"sphere oblique",
         layer::Shape::makeSphere(1.0f),
         {-5, 0.5f, 0},
         {10, 0, 0},
         (5.0f - std::sqrt(0.75f)) / 10.0f,
         {-std::sqrt(0.75f), 0.5f, 0}},
        {"sphere miss", layer::Shape::makeSphere(1.0f), {-5, 1.01f, 0}, {10, 0, 0}, -1, {}},
        {"box face", unitBox(), {0, 10, 0}, {0, -20, 0}, 8.0f / 20.0f, {0, 1, 0}},
        {"box side", unitBox(), {5, 0.3f, 1}, {-10, 0, 0}, 0.4f, {1, 0, 0}},
        // A ray straight at a rounded corner meets the rounding 0.05 * (sqrt(3) - 1) inside the corner.
        {"box rounded corner",
         layer::Shape::makeBox(Vector3f(1, 1, 1), 0.05f),
         {3, 3, 3},
         {-3, -3, -3},
         (std::sqrt(27.0f) - std::sqrt(3.0f) * 0.95f - 0.05f) / std::sqrt(27.0f),
         Vector3f(1, 1, 1).normalized()},
        {"capsule side", layer::Shape::makeCapsule(1.0f, 0.5f), {4, 0.7f, 0}, {-8, 0, 0}, 3.5f / 8.0f, {1, 0, 0}},
        {"capsule cap", layer::Shape::makeCapsule(1.0f, 0.5f), {0, 4, 0}, {0, -8, 0}, 2.5f / 8.0f, {0, 1, 0}},
        {"capsule cap oblique",
         layer::Shape::makeCapsule(1.0f, 0.5f),
         {4, 4 + 1.0f, 0},
         {-8, -8, 0},
         (std::sqrt(32.0f) - 0.5f) / std::sqrt(128.0f),
         {s, s, 0}},
        {"too short", layer::Shape::makeSphere(1.0f), {0, 0, -5}, {0, 0, 3}, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const layer::PosedShape posed = pose(c.shape);
        const auto hit = posed.castRay({c.origin, c.direction}, {});
        if (c.fraction < 0.0f) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->fraction, c.fraction, 1e-5f);
        EXPECT_EQ(hit->body, 7u);
        const Vector3f point = c.origin + hit->fraction * c.direction;
        expectNear(posed.surfaceNormal(hit->sub_shape, point), c.normal.normalized(), 1e-3f);
    }
}

TEST(ShapeRay, PosedAndTurnedCapsuleLiesAlongTheTurnedAxis) {
    // A quarter turn about +X lays the capsule's Y axis along Z.
    const Quaternionf quarter(Eigen::AngleAxisf(static_cast<float>(M_PI / 2), Vector3f::UnitX()));
    const layer::PosedShape posed = pose(layer::Shape::makeCapsule(1.0f, 0.5f), {10, 0, 0}, quarter);
    const auto hit = posed.castRay({{10, 0, 5}, {0, 0, -5}}, {});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->fraction * 5.0f, 3.5f, 1e-4f);
    EXPECT_TRUE(posed.castRay({{10, 5, 1.2f}, {0, -10, 0}}, {}));
    const layer::Bounds bounds = posed.worldBounds();
    expectNear(bounds.min, {9.5f, -0.5f, -1.5f}, 1e-5f);
    expectNear(bounds.max, {10.5f, 0.5f, 1.5f}, 1e-5f);
}

TEST(ShapeRay, StartInsideConvexHitsOnlyWithBackFacesAtTheExit) {
    const layer::PosedShape posed = pose(unitBox(), {0, 1, 0});
    const layer::Ray ray{{0, 1, 0}, {10, 0, 0}};
    EXPECT_FALSE(posed.castRay(ray, {}));
    layer::RaySettings backFaces;
    backFaces.back_faces_convex = true;
    const auto exit = posed.castRay(ray, backFaces);
    ASSERT_TRUE(exit);
    EXPECT_NEAR(exit->fraction, 0.1f, 1e-5f);
    expectNear(posed.surfaceNormal(exit->sub_shape, {1, 1, 0}), {1, 0, 0}, 1e-4f);
    layer::RaySettings solid;
    solid.treat_convex_as_solid = true;
    ASSERT_TRUE(posed.castRay(ray, solid));
    EXPECT_EQ(posed.castRay(ray, solid)->fraction, 0.0f);
}

TEST(ShapeRay, HullRayMatchesItsFaces) {
    std::vector<Vector3f> points;
    for (int c = 0; c < 8; ++c) points.emplace_back(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f);
    points.emplace_back(0.0f, 2.0f, 0.0f);  // a roof
    const auto hull = layer::Shape::makeConvexHull(layer::buildConvexHull(points));
    const layer::PosedShape posed = pose(hull, {0, 0, 0});
    const auto top = posed.castRay({{0, 5, 0}, {0, -10, 0}}, {});
    ASSERT_TRUE(top);
    // The roof's apex is rounded by the convex radius, so the hit lies slightly below it.
    EXPECT_GT(top->fraction, 0.3f);
    EXPECT_LT(top->fraction, 0.3f + 0.02f);
    const auto side = posed.castRay({{5, -0.5f, 0.3f}, {-10, 0, 0}}, {});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->fraction, 0.4f, 1e-5f);
    expectNear(posed.surfaceNormal(side->sub_shape, {1, -0.5f, 0.3f}), {1, 0, 0}, 1e-4f);
}

TEST(ShapeRay, MeshHitsFrontFacesAndBackFacesOnRequest) {
    // Two triangles of the square y = 0, |x|, |z| <= 1, facing up.
    const auto mesh =
        layer::Shape::makeTriangleMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {{0, 2, 1}, {0, 3, 2}});
    const layer::PosedShape posed = pose(mesh, {0, 1, 0});
    const auto down = posed.castRay({{0.2f, 3, 0.3f}, {0, -4, 0}}, {});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->fraction, 0.5f, 1e-6f);
    EXPECT_GE(down->sub_shape.triangle, 0);
    expectNear(posed.surfaceNormal(down->sub_shape, {0.2f, 1, 0.3f}), {0, 1, 0}, 1e-6f);
    const layer::Ray up{{0.2f, -1, 0.3f}, {0, 4, 0}};
    EXPECT_FALSE(posed.castRay(up, {}));
    layer::RaySettings backFaces;
    backFaces.back_faces_triangles = true;
    const auto fromBelow = posed.castRay(up, backFaces);
    ASSERT_TRUE(fromBelow);
    EXPECT_NEAR(fromBelow->fraction, 0.5f, 1e-6f);
    expectNear(posed.surfaceNormal(fromBelow->sub_shape, {0.2f, 1, 0.3f}), {0, 1, 0}, 1e-6f);
}

TEST(ShapeRay, CompoundGivesTheNearestChild) {
    const auto compound = layer::Shape::makeCompound({
        {layer::Shape::makeSphere(0.5f), {0, 0, 3}, Quaternionf::Identity()},
        {layer::Shape::makeBox(Vector3f(0.5f, 0.5f, 0.5f), 0.0f), {0, 0, -3}, Quaternionf::Identity()},
    });
    const layer::PosedShape posed = pose(compound, {1, 0, 0});
    const auto hit = posed.castRay({{1, 0, -10}, {0, 0, 20}}, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sub_shape.child, 1);
    EXPECT_NEAR(hit->fraction * 20.0f, 6.5f, 1e-4f);
    const auto back = posed.castRay({{1, 0, 10}, {0, 0, -20}}, {});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sub_shape.child, 0);
    EXPECT_NEAR(back->fraction * 20.0f, 6.5f, 1e-4f);
    EXPECT_NEAR(compound->volume(), 1.0f + 4.0f / 3.0f * static_cast<float>(M_PI) * 0.125f, 1e-5f);
}

TEST(Shape, ActiveEdgesOfAFoldedMesh) {
    // A flat pair (shared edge inactive) next to a triangle folded up by 45 degrees.
    const auto mesh = layer::Shape::makeTriangleMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 1, 0}},
                                                     {{0, 2, 1}, {0, 3, 2}, {1, 2, 4}});
    const auto& active = mesh->meshActiveEdges();
    ASSERT_EQ(active.size(), 3u);
    // Triangle 0 edges: (0,2) shared flat -> inactive; (2,1) shared with the fold -> active; (1,0) boundary.
    EXPECT_EQ(active[0], 0b110);
    // Triangle 1: (0,3) boundary, (3,2) boundary, (2,0) shared flat.
    EXPECT_EQ(active[1], 0b011);
    EXPECT_EQ(active[2], 0b111);
}

TEST(Shape, BadInputFails) {
    EXPECT_THROW(layer::Shape::makeBox(Vector3f(1, 0, 1), 0.0f), common::ZvkException);
    EXPECT_THROW(layer::Shape::makeBox(Vector3f(1, 1, 1), 1.5f), common::ZvkException);
    EXPECT_THROW(layer::Shape::makeSphere(-1.0f), common::ZvkException);
    EXPECT_THROW(layer::Shape::makeCapsule(1.0f, 0.0f), common::ZvkException);
    EXPECT_THROW(layer::Shape::makeTriangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}), common::ZvkException);
    EXPECT_THROW(layer::Shape::makeTriangleMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}), common::ZvkException);
    EXPECT_THROW(layer::Shape::makeCompound({}), common::ZvkException);
    EXPECT_THROW(layer::Shape::makePlane(Vector3f::Zero(), 0.0f), common::ZvkException);
    layer::ConvexHull broken = layer::buildConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    broken.face_indices[0] = 9;
    EXPECT_THROW(layer::Shape::makeConvexHull(broken), common::ZvkException);
}
