// Sphere and point queries against boxes, rounded boxes and capsules, checked against closed forms over
// tables of points at several scale factors.

#include <cmath>
#include <string>
#include <vector>

#include "collision_test_support.h"
#include "common/zvk_exception.h"
#include "domain/scene/collision/queries/point_queries.h"
#include "domain/scene/collision/queries/shape_storage.h"

namespace {

// A point in the collider's own frame (scene units) with its signed distance to the collider's surface
// and the outward unit normal of the nearest surface point, worked out by hand.
struct PointCase {
    std::string where;
    Vector3f local;
    float signed_distance;
    Vector3f normal;
};

const float third = 1.0f / 3.0f;

// Half extent (1, 0.5, 2) rounded by 0.2: the core is (0.8, 0.3, 1.8).
const std::vector<PointCase> roundedBoxCases = {
    {"outside the +y face", {0.3f, 0.9f, -0.4f}, 0.4f, {0, 1, 0}},
    {"outside the -x face", {-1.5f, 0.1f, 1.0f}, 0.5f, {-1, 0, 0}},
    {"outside an x-y edge", {1.1f, 0.7f, 0.5f}, 0.3f, {0.6f, 0.8f, 0}},
    {"outside a corner", {1.0f, 0.7f, 2.2f}, 0.4f, {third, 2 * third, 2 * third}},
    {"outside the opposite corner", {-1.0f, -0.7f, -2.2f}, 0.4f, {-third, -2 * third, -2 * third}},
    {"inside the core", {0.5f, 0.1f, 1.0f}, -0.4f, {0, 1, 0}},
    {"inside, outside the core", {0.2f, 0.0f, -1.9f}, -0.1f, {0, 0, -1}},
    {"inside a rounded edge", {0.9f, 0.4f, 0.0f}, std::sqrt(0.02f) - 0.2f, {std::sqrt(0.5f), std::sqrt(0.5f), 0}},
    {"on the -y face", {0.2f, -0.5f, 0.3f}, 0.0f, {0, -1, 0}},
    {"on a rounded corner",
     {0.8f + 0.2f * third, 0.3f + 0.4f * third, 1.8f + 0.4f * third},
     0.0f,
     {third, 2 * third, 2 * third}},
};

// Half extent (1, 0.5, 2) without rounding.
const std::vector<PointCase> sharpBoxCases = {
    {"outside a corner", {1.2f, 0.9f, 2.4f}, 0.6f, {third, 2 * third, 2 * third}},
    {"outside an x-y edge", {1.3f, 0.9f, 0.0f}, 0.5f, {0.6f, 0.8f, 0}},
    {"outside the +y face", {0.3f, 0.9f, -0.4f}, 0.4f, {0, 1, 0}},
    {"inside", {0.5f, 0.1f, 1.0f}, -0.4f, {0, 1, 0}},
    {"on the +x face", {1.0f, 0.2f, 0.3f}, 0.0f, {1, 0, 0}},
};

// Capsule along local Y, half height 0.5, radius 0.3.
const std::vector<PointCase> capsuleCases = {
    {"beside the cylinder", {0.5f, 0.2f, 0.0f}, 0.2f, {1, 0, 0}},
    {"above the cap", {0.0f, 1.2f, 0.0f}, 0.4f, {0, 1, 0}},
    {"beside the cap", {0.3f, 0.9f, 0.0f}, 0.2f, {0.6f, 0.8f, 0}},
    {"inside the cylinder", {0.1f, 0.0f, 0.0f}, -0.2f, {1, 0, 0}},
    {"inside the cap", {0.0f, 0.6f, 0.0f}, -0.2f, {0, 1, 0}},
    {"on the cylinder", {0.0f, 0.0f, -0.3f}, 0.0f, {0, 0, -1}},
    {"on the bottom cap", {0.0f, -0.8f, 0.0f}, 0.0f, {0, -1, 0}},
};

const float scaleFactors[] = {1.0f, 0.05f, 0.01f, 2.0f};

// Queries every case with a sphere of radius 0.1 around the point, the collider (made in scene units by
// makeShape(k)) posed at position with rotation, and checks depth, contact point and normal in scene units.
template <class MakeShape>
void checkCases(const std::vector<PointCase>& cases, MakeShape&& makeShape) {
    const Vector3f position(0.4f, 3.0f, -1.2f);
    const Quaternionf rotation(Eigen::AngleAxisf(0.6f, Vector3f(1, 2, 3).normalized()));
    const float radius = 0.1f;
    const ObjectId collider = newId();
    for (const float k : scaleFactors) {
        collision::PosedShapes posed;
        posed[collider] = layer::PosedShape::fromOrigin(makeShape(k), k * position, rotation, 0);
        for (const PointCase& c : cases) {
            SCOPED_TRACE(c.where + " at scale factor " + std::to_string(k));
            const Vector3f point = position + rotation * c.local;
            collision::CollisionInfoForObject info;
            ASSERT_TRUE(collision::getMinDistanceToPoint(info, posed, k, point, radius, false, 100.0f * k, {}));
            ASSERT_TRUE(info.object);
            EXPECT_NEAR(info.depth, radius - c.signed_distance, 1e-5);
            const Vector3f onSurface = position + rotation * (c.local - c.signed_distance * c.normal);
            expectNear(info.position, onSurface.cast<double>(), 1e-5);
            expectNear(info.normal, (rotation * c.normal).cast<double>(), 1e-5);
        }
    }
}

}  // namespace

TEST(PointClosedForm, PointAboveSmallBoxAtViewportScaleGivesTheExactDepth) {
    // A 2-unit box as the storage builds it at 0.05: rounded by 0.0495 of its 0.05 half extent.
    const float k = 0.05f;
    const ObjectId box = newId();
    collision::CollisionShapeCache cache;
    collision::CollisionShapeCache::Box description;
    description.size = {2, 2, 2};
    cache.objects[box][collision::BehaviourId(Guid::generateGuid())] = description;
    const collision::MeshLookup noMeshes = [](const collision::AssetId&) -> const common::geometry::Mesh& {
        throw common::ZvkException("no meshes");
    };
    const auto storage = collision::buildShapes(cache, k, noMeshes);
    collision::PosedShapes posed;
    posed[box] =
        layer::PosedShape::fromOrigin(storage.shapes.at(box), k * Vector3f(0, 5, 0), Quaternionf::Identity(), 0);
    collision::CollisionInfoForObject info;
    ASSERT_TRUE(collision::getMinDistanceToPoint(info, posed, k, {0, 6.2f, 0}, 0.1f, false, 100 * k, {}));
    EXPECT_NEAR(info.depth, -0.1, 1e-4);
    expectNear(info.position, {0, 6, 0}, 1e-4);
    expectNear(info.normal, Eigen::Vector3d::UnitY(), 1e-4);
}

TEST(PointClosedForm, RoundedBoxOverATableOfPoints) {
    checkCases(roundedBoxCases, [](float k) { return layer::Shape::makeBox(k * Vector3f(1, 0.5f, 2), k * 0.2f); });
}

TEST(PointClosedForm, SharpBoxOverATableOfPoints) {
    checkCases(sharpBoxCases, [](float k) { return layer::Shape::makeBox(k * Vector3f(1, 0.5f, 2), 0.0f); });
}

TEST(PointClosedForm, CapsuleOverATableOfPoints) {
    checkCases(capsuleCases, [](float k) { return layer::Shape::makeCapsule(k * 0.5f, k * 0.3f); });
}

TEST(PointClosedForm, BoxInsideACompoundAgainstAPosedSphereMirrorsTheSides) {
    // The sphere as shape 2: the contact sides and the axis swap.
    const auto box = layer::Shape::makeCompound(
        {{layer::Shape::makeBox(Vector3f(1, 0.5f, 2), 0.2f), Vector3f(0, 1, 0), Quaternionf::Identity()}});
    const auto sphere = layer::PosedShape::fromOrigin(layer::Shape::makeSphere(0.1f), Vector3f(1.0f, 1.7f, 2.2f),
                                                      Quaternionf::Identity(), 4);
    collision::CollideShapeCollectorImpl collector;
    layer::CollideSettings settings;
    settings.max_separation = 1.0f;
    sphere.collideShape(*box, Vector3f::Ones(), box->centerOfMass(), Quaternionf::Identity(), settings, collector);
    ASSERT_TRUE(collector.had_hit);
    const Vector3f normal(third, 2 * third, 2 * third);
    EXPECT_NEAR(collector.hit.depth, -0.3f, 1e-6f);
    EXPECT_TRUE(collector.hit.penetration_axis.isApprox(normal, 1e-6f));
    EXPECT_TRUE(collector.hit.contact_on_1.isApprox(Vector3f(1.0f, 1.7f, 2.2f) - 0.4f * normal, 1e-6f));
    EXPECT_TRUE(collector.hit.contact_on_2.isApprox(Vector3f(1.0f, 1.7f, 2.2f) - 0.1f * normal, 1e-6f));
    EXPECT_EQ(collector.hit.sub_shape_1.child, 0);
    EXPECT_EQ(collector.hit.sub_shape_2.child, -1);
    EXPECT_EQ(collector.hit.body_2, 4u);
}
