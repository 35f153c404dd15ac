// The geometry 3D and camera lens conversion nodes: the closed forms in NumPy, their tables,
// and the inputs they read only in some cases.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "node_world.h"
#include "python_reference.h"

namespace rig_node_test {
namespace {

using Eigen::Vector3f;
using Values = std::vector<model::DataValue>;

constexpr float pi_f = std::numbers::pi_v<float>;
constexpr float inf = std::numeric_limits<float>::infinity();
const Vector3f kX = Vector3f::UnitX(), kY = Vector3f::UnitY(), kZ = Vector3f::UnitZ(), kZero = Vector3f::Zero();

Vector3f vec(const model::DataValue& v) {
    return std::get<Vector3f>(v);
}
float scalar(const model::DataValue& v) {
    return std::get<float>(v);
}
Vector3f one_vec(const std::string& name, const Values& inputs) {
    return vec(run_node_outputs(name, inputs).at(0));
}

std::int64_t ulps(float a, float b) {
    const auto ordered = [](float f) {
        const auto bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(f));
        return bits < 0 ? std::int64_t{INT32_MIN} - bits : bits;
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Runs name with input leaf `unshaped` bound to data the frame's storage has no slot for, so
// that reading it raises std::out_of_range.
Values run_with_unreadable_input(const std::string& name, const Values& inputs, std::size_t unshaped) {
    const auto& entry = rig_node::Factory::instance().at(name);
    NodeWorld world;
    std::vector<std::size_t> out_types;
    leaf_types(entry.output_tree.node, out_types);
    std::deque<DataId> in_ids, out_ids;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (i != unshaped) in_ids.push_back(world.add(inputs[i].index()));
    }
    for (std::size_t type : out_types) out_ids.push_back(world.add(type));
    world.shape();
    in_ids.insert(in_ids.begin() + static_cast<std::ptrdiff_t>(unshaped), world.add(inputs[unshaped].index()));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (i != unshaped) world.set(in_ids[i], inputs[i]);
    }
    auto ins = in_ids;
    auto outs = out_ids;
    const auto input = NodeWorld::instance(entry.input_tree, 0, ins);
    const auto output = NodeWorld::instance(entry.output_tree, 0, outs);
    const rig_node::Rig_fn fn = entry.generator(world.topology, input, output, world.arena);
    fn(world.source(), world.sink(), world.context);
    Values results;
    for (std::size_t i = 0; i < out_ids.size(); ++i) results.push_back(world.getValue(out_ids[i], out_types[i]));
    return results;
}

#define EXPECT_VEC(expected, actual)                                             \
    EXPECT_LT(((actual) - (expected)).norm(), 1e-5f * (1.f + (expected).norm())) \
        << "expected " << (expected).transpose() << " got " << (actual).transpose()

// ---------------------------------------------------------------------------------------
// Geometry.

TEST(RigNodeGeometry3d, ProjectionsAndScaling) {
    EXPECT_VEC(Vector3f(1.f, 2.f, 0.f), one_vec("ProjectOnBasicPlane", {Vector3f(1.f, 2.f, 3.f), kZ}));
    EXPECT_VEC(Vector3f(1.f, 2.f, -9.f),
               one_vec("ProjectOnBasicPlane", {Vector3f(1.f, 2.f, 3.f), Vector3f(0.f, 0.f, 2.f)}));
    EXPECT_VEC(Vector3f(6.f, 0.f, 8.f), one_vec("ScaleVectorToLength", {Vector3f(3.f, 0.f, 4.f), 10.f}));
    EXPECT_EQ(one_vec("ScaleVectorToLength", {kZero, 10.f}), kZero);
    EXPECT_VEC(Vector3f(-0.6f, 0.f, -0.8f), one_vec("ScaleVectorToLength", {Vector3f(3.f, 0.f, 4.f), -1.f}));
    EXPECT_VEC(Vector3f(1.f, 2.f, 1.f),
               one_vec("ProjectOnPlane", {Vector3f(1.f, 2.f, 3.f), kZ, Vector3f(5.f, 5.f, 1.f)}));
}

TEST(RigNodeGeometry3d, RayIntersectionsAndTheirFallback) {
    const Vector3f fallback(7.f, 8.f, 9.f);
    const struct {
        Vector3f origin, direction, expected;
    } sphere[]{
        {{0.f, 0.f, -5.f}, kZ, {0.f, 0.f, -1.f}},
        {{0.f, 0.f, -5.f}, {0.f, 0.f, 2.f}, {0.f, 0.f, -1.f}},
        {kZero, kZ, kZ},
        {{0.f, 0.f, -5.f}, -kZ, fallback},
        {{0.f, 0.f, -5.f}, kZero, fallback},
        {{2.f, 0.f, -5.f}, kZ, fallback},
    };
    for (const auto& c : sphere) {
        EXPECT_VEC(c.expected, one_vec("RaySphereIntersection", {c.origin, c.direction, kZero, 1.f, fallback}))
            << c.origin.transpose() << " / " << c.direction.transpose();
    }
    const struct {
        Vector3f origin, direction, expected;
    } plane[]{
        {{0.f, 0.f, 5.f}, -kZ, kZero},
        {{0.f, 0.f, 5.f}, kX, fallback},
        {{0.f, 0.f, 5.f}, kZ, fallback},
        {{1.f, 2.f, 0.f}, kX, fallback},
        {{1.f, 2.f, 0.f}, Vector3f(1.f, 0.f, 1.f), Vector3f(1.f, 2.f, 0.f)},
    };
    for (const auto& c : plane) {
        EXPECT_VEC(c.expected, one_vec("RayPlaneIntersection", {c.origin, c.direction, kZero, kZ, fallback}))
            << c.origin.transpose() << " / " << c.direction.transpose();
    }
}

// defaultValue is read only on a miss: a port that cannot be read fails only then.
TEST(RigNodeGeometry3d, DefaultValueReadOnlyOnAMiss) {
    const Values hit{Vector3f(0.f, 0.f, -5.f), kZ, kZero, 1.f, Vector3f(7.f, 8.f, 9.f)};
    EXPECT_VEC(Vector3f(0.f, 0.f, -1.f), vec(run_with_unreadable_input("RaySphereIntersection", hit, 4).at(0)));
    Values miss = hit;
    miss[1] = Vector3f(-kZ);
    EXPECT_THROW(run_with_unreadable_input("RaySphereIntersection", miss, 4), std::out_of_range);

    const Values plane_hit{Vector3f(0.f, 0.f, 5.f), Vector3f(-kZ), kZero, kZ, Vector3f(7.f, 8.f, 9.f)};
    EXPECT_VEC(kZero, vec(run_with_unreadable_input("RayPlaneIntersection", plane_hit, 4).at(0)));
    Values plane_miss = plane_hit;
    plane_miss[1] = kX;
    EXPECT_THROW(run_with_unreadable_input("RayPlaneIntersection", plane_miss, 4), std::out_of_range);
}

TEST(RigNodeGeometry3d, SpheresIntersection) {
    const struct {
        Vector3f c1;
        float r1;
        Vector3f c2;
        float r2;
        Vector3f center;
        float radius;
        Vector3f normal;
    } cases[]{
        {kZero, 1.f, kX, 1.f, {0.5f, 0.f, 0.f}, std::sqrt(0.75f), kX},
        {kZero, 1.f, kZero, 1.f, kZero, 0.f, kX},
        {kZero, 1.f, {10.f, 0.f, 0.f}, 3.f, {2.5f, 0.f, 0.f}, 0.f, kX},
        {kZero, 5.f, {2.f, 0.f, 0.f}, 1.f, {4.f, 0.f, 0.f}, 0.f, kX},
        {kZero, 1.f, {2.f, 0.f, 0.f}, 1.f, kX, 0.f, kX},
        {kY, 2.f, kY, 1.f, kZero, 0.f, kX},
    };
    for (const auto& c : cases) {
        const auto out = run_node_outputs("SpheresIntersectionSafe", {c.c1, c.r1, c.c2, c.r2});
        EXPECT_VEC(c.center, vec(out[0])) << c.c2.transpose();
        EXPECT_NEAR(scalar(out[1]), c.radius, 1e-6f) << c.c2.transpose();
        EXPECT_VEC(c.normal, vec(out[2])) << c.c2.transpose();
    }
}

TEST(RigNodeGeometry3d, DipoleCoordinates) {
    const Vector3f p = kZ, q = kX;
    const auto from = [](float alpha, float beta, const Vector3f& p, const Vector3f& q) {
        return one_vec("FromDipoleCoordinates", {alpha, beta, p, q});
    };
    const auto to = [](const Vector3f& d, const Vector3f& p, const Vector3f& q) {
        const auto out = run_node_outputs("ToDipoleCoordinates", {d, p, q});
        return Eigen::Vector2f(scalar(out[0]), scalar(out[1]));
    };
    EXPECT_VEC(kZ, from(0.f, 0.f, p, q));
    EXPECT_VEC(kX, from(0.f, pi_f / 2, p, q));
    for (float alpha : {-0.7f, 0.3f, 1.f}) {
        EXPECT_VEC(Vector3f(0.f, std::sin(2 * alpha), std::cos(2 * alpha)), from(alpha, 0.f, p, q)) << alpha;
        EXPECT_VEC(Vector3f(-kZ), from(alpha, pi_f, p, q)) << alpha;
    }
    const Vector3f big(0.f, 0.f, 3.f);
    EXPECT_VEC(Vector3f(big * std::cos(0.8f)), from(0.4f, 0.8f, big, Vector3f(0.f, 0.f, -2.f)));

    EXPECT_LT((to(kZ, p, q) - Eigen::Vector2f(0.f, 0.f)).norm(), 1e-3f);
    EXPECT_LT((to(kX, p, q) - Eigen::Vector2f(0.f, pi_f / 2)).norm(), 1e-3f);
    EXPECT_LT((to(kY, p, q) - Eigen::Vector2f(pi_f / 4, 0.f)).norm(), 1e-3f);

    // The inverse on a grid, for an axis-aligned sphere and a tilted one.
    const Vector3f tilted_p = Vector3f(0.3f, -1.2f, 2.f), tilted_q = Vector3f(1.f, 0.5f, 0.2f);
    for (const auto& [sp, sq] : {std::pair{p, q}, std::pair{tilted_p, tilted_q}}) {
        float worst = 0.f;
        for (int i = -10; i <= 10; ++i) {
            for (int j = -25; j <= 25; ++j) {
                const Eigen::Vector2f start(0.1f * static_cast<float>(i), 0.1f * static_cast<float>(j));
                const Eigen::Vector2f back = to(from(start.x(), start.y(), sp, sq), sp, sq);
                worst = std::max(worst, (back - start).cwiseAbs().maxCoeff());
            }
        }
        EXPECT_LE(worst, 1e-3f) << sp.transpose();
    }
}

// ---------------------------------------------------------------------------------------
// Camera lens conversions.

const char* const kCamera = R"PY(
import sys
import numpy as np
f32 = np.float32

# The constants take the type of the operands: float64 for nodes 1 to 3, float32 after.
def pin_f(size, angle):
    t = type(size)
    return size / (t(2.0) * np.tan(angle * t(0.5)))
def pin_a(size, f):
    t = type(size)
    return t(2.0) * np.arctan(size / (t(2.0) * f))
def h32(a): return (f32(a[2]) * f32(a[1])) / f32(a[3])

def haov_f(a):
    f = pin_f(h32(a), f32(a[0]))
    return [pin_a(f32(a[1]), f), f]
def vaov_f(a):
    f = pin_f(f32(a[1]), f32(a[0]))
    return [pin_a(h32(a), f), f]
def flength_sensor(a):
    return [pin_a(f32(a[1]), f32(a[0])), pin_a(h32(a), f32(a[0]))]

def fov_aov(a):
    f = pin_f(a[1], a[0])
    return [pin_a(a[2], f), f]
def aov_fov(a):
    f = pin_f(a[2], a[0])
    return [f, pin_a(a[1], f)]

F = {
    'Fov2AovFlength': fov_aov,
    'Aov2FovFlength': aov_fov,
    'Flength2AovFov': lambda a: [pin_a(a[2], a[0]), pin_a(a[1], a[0])],
    'Vaov2HaovFlength': haov_f,
    'Haov2VaovFlength': vaov_f,
    'Flength2HaovVaov': flength_sensor,
}
for line in open(sys.argv[1]):
    name, *values = line.split()
    a = [np.float64(np.float32(v)) for v in values]
    print(' '.join('%.9g' % float(np.float32(v)) for v in F[name](a)))
)PY";

TEST(RigNodeCamera, ClosedFormsMatchNumPy) {
    struct Node {
        const char* name;
        // Nodes 1 to 3 work in double and round once; the others round every step.
        bool single;
    };
    const Node nodes[]{{"Fov2AovFlength", false},  {"Aov2FovFlength", false},  {"Flength2AovFov", false},
                       {"Vaov2HaovFlength", true}, {"Haov2VaovFlength", true}, {"Flength2HaovVaov", true}};
    std::mt19937 random(31);
    const auto pick = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    std::ostringstream input;
    std::vector<std::vector<float>> got;
    std::vector<const Node*> of;
    for (const auto& node : nodes) {
        for (int c = 0; c < 300; ++c) {
            const bool focal_first = std::string(node.name).rfind("Flength", 0) == 0;
            std::vector<float> args{focal_first ? pick(1.f, 200.f) : pick(0.05f, 3.f)};
            for (int k = node.single ? 3 : 2; k > 0; --k) args.push_back(pick(1.f, 50.f));
            Values values(args.begin(), args.end());
            std::vector<float> outputs;
            for (const auto& v : run_node_outputs(node.name, values)) outputs.push_back(scalar(v));
            input << node.name;
            for (float a : args) {
                char text[32];
                std::snprintf(text, sizeof text, " %.9g", static_cast<double>(a));
                input << text;
            }
            input << "\n";
            got.push_back(outputs);
            of.push_back(&node);
        }
    }
    std::istringstream output(run_python(kCamera, input.str()));
    std::string line;
    std::size_t k = 0;
    std::map<std::string, std::int64_t> worst;
    for (; k < got.size() && std::getline(output, line); ++k) {
        std::istringstream fields(line);
        std::vector<float> expected;
        for (std::string v; fields >> v;) expected.push_back(std::strtof(v.c_str(), nullptr));
        ASSERT_EQ(expected.size(), got[k].size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            worst[of[k]->name] = std::max(worst[of[k]->name], ulps(expected[i], got[k][i]));
        }
    }
    EXPECT_EQ(k, got.size()) << "NumPy reference stopped early";
    for (const auto& node : nodes) EXPECT_LE(worst[node.name], node.single ? 4 : 1) << node.name;
}

TEST(RigNodeCamera, WorkedCasesAndRoundTrips) {
    auto out = run_node_outputs("Fov2AovFlength", {pi_f / 2, 24.f, 36.f});
    EXPECT_FLOAT_EQ(scalar(out[1]), 12.f);
    EXPECT_FLOAT_EQ(scalar(out[0]), 2.f * std::atan(1.5f));
    out = run_node_outputs("Fov2AovFlength", {0.f, 24.f, 36.f});
    EXPECT_EQ(scalar(out[1]), inf);
    EXPECT_EQ(scalar(out[0]), 0.f);

    std::mt19937 random(32);
    const auto pick = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int c = 0; c < 300; ++c) {
        const float fov = pick(0.1f, 2.5f), h = pick(5.f, 40.f), w = pick(5.f, 40.f), sw = pick(5.f, 40.f);
        const float aov = scalar(run_node_outputs("Fov2AovFlength", {fov, h, w})[0]);
        EXPECT_NEAR(scalar(run_node_outputs("Aov2FovFlength", {aov, h, w})[1]), fov, 2e-6f * (1.f + fov));
        const float haov = scalar(run_node_outputs("Vaov2HaovFlength", {fov, sw, h, w})[0]);
        EXPECT_NEAR(scalar(run_node_outputs("Haov2VaovFlength", {haov, sw, h, w})[0]), fov, 1e-5f * (1.f + fov));
        const float f = pick(1.f, 100.f);
        out = run_node_outputs("Flength2HaovVaov", {f, sw, 1.f, 1.f});
        EXPECT_EQ(scalar(out[0]), scalar(out[1]));
    }
}

TEST(RigNodeCamera, AspectPresetsAndTheirFallbacks) {
    const float default_ratio = 16.f / 9.f;
    const struct {
        int preset;
        float custom, ratio;
    } presets[]{{1, 5.f, 1.7777778f},
                {2, 5.f, 1.3333334f},
                {3, 5.f, 1.6f},
                {4, 5.f, 1.5f},
                {5, 5.f, 1.85f},
                {6, 5.f, 2.39f},
                {7, 5.f, 1.f},
                {8, 5.f, 0.8f},
                {9, 5.f, 0.5625f},
                {10, 5.f, default_ratio},
                {-1, 5.f, default_ratio},
                {0, 0.f, default_ratio},
                {0, -3.f, default_ratio},
                {0, 2.f, 2.f}};
    for (const auto& c : presets) {
        const auto out = run_node_outputs("AspectPreset2Sensor", {c.preset, 36.f, c.custom});
        EXPECT_EQ(scalar(out[0]), c.ratio) << c.preset;
        EXPECT_EQ(scalar(out[1]), 36.f / c.ratio) << c.preset;
    }
    EXPECT_EQ(scalar(run_node_outputs("AspectPreset2Sensor", {2, 36.f, 0.f})[1]), 27.f);
    EXPECT_TRUE(std::isnan(scalar(run_node_outputs("AspectPreset2Sensor", {0, 36.f, std::nanf("")})[0])));
    // The custom ratio is read only for the custom preset.
    EXPECT_EQ(scalar(run_with_unreadable_input("AspectPreset2Sensor", {2, 36.f, 1.f}, 2).at(0)), 1.3333334f);
    EXPECT_THROW(run_with_unreadable_input("AspectPreset2Sensor", {0, 36.f, 1.f}, 2), std::out_of_range);

    auto out = run_node_outputs("AspectRatio2SensorHeight", {36.f, -1.f});
    EXPECT_EQ(scalar(out[0]), 36.f / default_ratio);
    EXPECT_EQ(scalar(out[1]), default_ratio);
    EXPECT_EQ(std::get<int>(out[2]), 0);
    out = run_node_outputs("AspectRatio2SensorHeight", {36.f, 1.5f});
    EXPECT_EQ(scalar(out[0]), 24.f);

    out = run_node_outputs("SensorHeight2AspectRatio", {36.f, 24.f});
    EXPECT_EQ(scalar(out[0]), 1.5f);
    EXPECT_EQ(scalar(out[1]), 1.5f);
    EXPECT_EQ(std::get<int>(out[2]), 0);
    for (float height : {0.f, -2.f, std::nanf("")}) {
        // sensor_width is not read when the height is not positive: a bad rank on it raises nothing.
        out = run_with_unreadable_input("SensorHeight2AspectRatio", {36.f, height}, 0);
        EXPECT_EQ(scalar(out[0]), default_ratio) << height;
        EXPECT_EQ(scalar(out[1]), default_ratio) << height;
        EXPECT_EQ(std::get<int>(out[2]), 0);
    }
    EXPECT_THROW(run_with_unreadable_input("SensorHeight2AspectRatio", {36.f, 24.f}, 0), std::out_of_range);
    EXPECT_EQ(scalar(run_node_outputs("SensorHeight2AspectRatio", {-36.f, 24.f})[0]), -1.5f);
}

}  // namespace
}  // namespace rig_node_test
