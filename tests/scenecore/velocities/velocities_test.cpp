#include "domain/scene/velocities/velocities.h"

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/layers/layer.h"
#include "scenecore/interpolation/update_fixture.h"
#include "support/python_reference.h"

namespace {

using namespace domain::scene;
using Type = domain::GeneralInterpolatorType;

// The update fixture's object with float keys (frame, interval type, value of a0) over frames
// frames, and its interpolator reloaded.
struct Keys : update_test::UpdateFixture {
    interpolation::Update update;
    interpolation::Interpolator interpolator;
    model::Animation_frames animation;
    layers::special::VelocitiesForInterpolator user;

    Keys(std::initializer_list<std::tuple<int, Type, float>> keys, int frames) {
        auto& layer = this->layer();
        layer.sections.clear();
        animation.assign(static_cast<std::size_t>(frames), frame);
        for (const auto& [f, type, value] : keys) {
            layer.sections[static_cast<layers::Frame>(f)].interval.interpolation = type;
            model::values<float>(animation[static_cast<std::size_t>(f)])[rank()] = value;
        }
        update = generate();
        interpolator.reload(staticValues, layers, update, topology, interpolation::Data_cluster{},
                            interpolation::Relax_settings{}, true);
    }
    layers::Layer& layer() { return layers.layers.layerById.begin()->second; }
    std::size_t rank() const { return model::access::type_rank::get(a[0], topology); }

    Key_velocities at(const std::set<std::uint64_t>& frames) {
        const auto& data = model::access::data::get(a[0], topology);
        return getVelocities(data, frames, layer(), topology, interpolator, animation, user);
    }
};

float velocity(const layers::VelocityValue& v) {
    EXPECT_TRUE(std::holds_alternative<float>(v));
    return std::holds_alternative<float>(v) ? std::get<float>(v) : 0.f;
}

TEST(Velocities, BezierRunsFollowTheClampedEndSpline) {
    Keys keys({{0, Type::BEZIER, 0.f}, {10, Type::BEZIER, 10.f}, {30, Type::STEP, 10.f}}, 31);
    const auto v = keys.at({0, 10, 30});
    ASSERT_EQ(v.size(), 3u);
    // SciPy: CubicSpline([0, 10, 30], [0, 10, 10], bc_type="clamped").derivative()(10) = 1.
    EXPECT_NEAR(velocity(v.at(10).first), 1.f, 1e-5f);
    EXPECT_NEAR(velocity(v.at(10).second), 1.f, 1e-5f);
    EXPECT_NEAR(velocity(v.at(0).second), 0.f, 1e-6f);
    EXPECT_NEAR(velocity(v.at(30).first), 0.f, 1e-6f);
    // The STEP node from the last key around to the first runs past the last frame: frame 0
    // reports only a right velocity, frame 30 only a left one.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(0).first));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(30).second));
    EXPECT_FALSE(keys.at({10}).contains(0));
}

TEST(Velocities, ClampedIntervalsPinAFlatSample) {
    Keys keys({{0, Type::CLAMPED_BEZIER, 0.f}, {10, Type::CLAMPED_BEZIER, 10.f}, {30, Type::STEP, 10.f}}, 31);
    EXPECT_NEAR(velocity(keys.at({10}).at(10).first), 0.f, 1e-6f);
}

TEST(Velocities, InnerKeysMatchSciPy) {
    Keys keys({{0, Type::BEZIER, 1.f}, {10, Type::BEZIER, 4.f}, {20, Type::BEZIER, -2.f}, {35, Type::STEP, 3.f}}, 36);
    const auto v = keys.at({10, 20});
    // CubicSpline([0, 10, 20, 35], [1, 4, -2, 3], bc_type="clamped").derivative() at 10 and 20.
    EXPECT_NEAR(velocity(v.at(10).second), -0.15135135f, 1e-5f);
    EXPECT_NEAR(velocity(v.at(20).first), -0.29459459f, 1e-5f);
}

// The node from key 20 around to key 10 wraps past the layer's end: its velocities are those
// of the drawn curve, its keys unwrapped by the layer's own range even when the animation is
// longer.
TEST(Velocities, WrappingNodesReportTheirKeys) {
    Keys keys({{0, Type::BEZIER, 1.f}, {10, Type::LINEAR, 4.f}, {20, Type::BEZIER, -2.f}}, 41);
    ASSERT_EQ(keys.interpolator.layout.frames, (std::pair{0, 21}));
    const auto v = keys.at({0, 20});
    ASSERT_TRUE(v.contains(20));
    ASSERT_TRUE(v.contains(0));
    // The LINEAR neighbour on the left: the secant towards key 10.
    EXPECT_NEAR(velocity(v.at(20).second), -0.6f, 1e-5f);
    // CubicSpline([20, 21, 31], [-2, 1, 4], bc_type=((1, -0.6), (1, -0.6))).derivative()(21).
    EXPECT_NEAR(velocity(v.at(0).second), 4.4318182f, 1e-4f);
}

// One Animation data of value type T (spherical lerp mode when asked) on the update fixture's
// object with keys (frame, interval type, value) over frames frames, and its interpolator.
template <class T>
struct Typed : update_test::UpdateFixture {
    update_test::DataId id;
    interpolation::Update update;
    interpolation::Interpolator interpolator;
    model::Animation_frames animation;
    layers::special::VelocitiesForInterpolator user;

    Typed(const std::vector<std::tuple<int, Type, T>>& keys, int frames,
          model::Data::Lerp_mode mode = model::Data::Lerp_mode::Spherical) {
        model::Data data;
        data.id = update_test::DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = "typed";
        data.mode = model::Data::Mode::Animation;
        data.type = model::data_value_index<T>();
        data.lerpMode = mode;
        topology.data().insert(data);
        id = data.id;
        frame = model::animation_frame_prototype(topology);
        auto& layer = this->layer();
        layer.sections.clear();
        animation.assign(static_cast<std::size_t>(frames), frame);
        for (const auto& [f, type, value] : keys) {
            layer.sections[static_cast<layers::Frame>(f)].interval.interpolation = type;
            model::values<T>(animation[static_cast<std::size_t>(f)])[rank()] = value;
        }
        reload();
    }
    void reload() {
        update = generate();
        interpolator.reload(staticValues, layers, update, topology, interpolation::Data_cluster{},
                            interpolation::Relax_settings{}, true);
    }
    layers::Layer& layer() { return layers.layers.layerById.begin()->second; }
    std::size_t rank() const { return model::access::type_rank::get(id, topology); }
    int modeRank() const { return static_cast<int>(model::access::mode_rank::get(id, topology)); }

    Key_velocities at(const std::set<std::uint64_t>& frames) { return at(frames, layer()); }
    Key_velocities at(const std::set<std::uint64_t>& frames, const layers::Layer& filter) {
        const auto& data = model::access::data::get(id, topology);
        return getVelocities(data, frames, filter, topology, interpolator, animation, user);
    }
};

template <class V>
V tangent(const layers::VelocityValue& v) {
    EXPECT_TRUE(std::holds_alternative<V>(v)) << v.index();
    return std::holds_alternative<V>(v) ? std::get<V>(v) : V::Zero();
}

bool none(const layers::VelocityValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// SciPy's clamped cubic spline through (frames, rows of columns values) differentiated at the
// frames: one row of columns derivatives per frame.
std::vector<double> clampedSplineDerivatives(const std::vector<int>& frames, const std::vector<double>& values,
                                             int columns) {
    std::vector<double> input{static_cast<double>(frames.size()), static_cast<double>(columns)};
    input.insert(input.end(), frames.begin(), frames.end());
    input.insert(input.end(), values.begin(), values.end());
    const auto out = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.interpolate import CubicSpline\n"
        "v=np.loadtxt(sys.argv[1]); n=int(v[0]); c=int(v[1]); x=v[2:2+n]; y=v[2+n:].reshape(n,c)\n"
        "d=CubicSpline(x,y,bc_type='clamped').derivative()(x)\n"
        "print(' '.join('%.12g'%e for e in d.ravel()))\n",
        input);
    EXPECT_EQ(out.size(), frames.size() * static_cast<std::size_t>(columns));
    return out;
}

using Eigen::Quaternionf;
using Eigen::Vector3f;
using Eigen::Vector4f;

Vector3f onCircle(float angle) {
    return {std::cos(angle), std::sin(angle), 0.f};
}
// The rotation by angle about z: half the angle along the great circle of the 3-sphere.
Quaternionf aboutZ(float angle) {
    return Quaternionf(std::cos(angle / 2), 0.f, 0.f, std::sin(angle / 2));
}

// Keys on one great circle: the spherical spline is the flat clamped spline of the angle,
// and each tangent points along the circle.
TEST(SphereVelocities, GreatCircleKeysFollowTheAngleSpline) {
    const std::vector<int> frames{0, 10, 20, 35};
    const std::vector<double> angles{0.1, 0.7, -0.3, 0.5};
    const auto rates = clampedSplineDerivatives(frames, angles, 1);
    ASSERT_EQ(rates.size(), 4u);
    std::vector<std::tuple<int, Type, Vector3f>> directions;
    std::vector<std::tuple<int, Type, Quaternionf>> rotations;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const Type type = k + 1 < frames.size() ? Type::BEZIER : Type::STEP;
        const auto angle = static_cast<float>(angles[k]);
        directions.emplace_back(frames[k], type, onCircle(angle));
        rotations.emplace_back(frames[k], type, aboutZ(angle));
    }
    Typed<Vector3f> s2(directions, 36);
    Typed<Quaternionf> s3(rotations, 36);
    const auto v = s2.at({0, 10, 20, 35});
    const auto q = s3.at({0, 10, 20, 35});
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(q.size(), 4u);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(frames[k]);
        const auto f = static_cast<std::uint64_t>(frames[k]);
        const auto angle = static_cast<float>(angles[k]);
        const auto rate = static_cast<float>(rates[k]);
        const Vector3f along(-std::sin(angle), std::cos(angle), 0.f);
        const Vector4f halfAlong(0.f, 0.f, std::cos(angle / 2) / 2, -std::sin(angle / 2) / 2);
        if (k > 0) {
            EXPECT_LT((tangent<Vector3f>(v.at(f).first) - rate * along).norm(), 2e-5f);
            EXPECT_LT((tangent<Vector4f>(q.at(f).first) - rate * halfAlong).norm(), 2e-5f);
        }
        if (k + 1 < frames.size()) {
            EXPECT_LT((tangent<Vector3f>(v.at(f).second) - rate * along).norm(), 2e-5f);
            EXPECT_LT((tangent<Vector4f>(q.at(f).second) - rate * halfAlong).norm(), 2e-5f);
        }
    }
}

// Short arcs off any great circle: read in the central chart (coordinates divided by the last
// one), the tangents are those of the flat spline through the chart coordinates, up to the
// curvature of the sphere.
TEST(SphereVelocities, ShortArcsMatchTheFlatSpline) {
    const std::vector<int> frames{0, 6, 15, 20, 32};
    const std::vector<double> xy{0.01, 0.02, 0.03, -0.01, -0.02, 0.015, 0.005, 0.03, 0.02, -0.02};
    const auto d = clampedSplineDerivatives(frames, xy, 2);
    ASSERT_EQ(d.size(), 10u);
    std::vector<std::tuple<int, Type, Vector3f>> directions;
    std::vector<std::tuple<int, Type, Quaternionf>> rotations;
    std::vector<Vector3f> points;
    std::vector<Vector4f> quaternions;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const Type type = k + 1 < frames.size() ? Type::BEZIER : Type::STEP;
        const auto x = static_cast<float>(xy[2 * k]);
        const auto y = static_cast<float>(xy[2 * k + 1]);
        points.push_back(Vector3f(x, y, 1.f).normalized());
        quaternions.push_back(Vector4f(x, y, 0.5f * x, 1.f).normalized());
        directions.emplace_back(frames[k], type, points.back());
        rotations.emplace_back(frames[k], type, Quaternionf(quaternions.back()));
    }
    Typed<Vector3f> s2(directions, 33);
    Typed<Quaternionf> s3(rotations, 33);
    const auto v = s2.at({6, 15, 20});
    const auto q = s3.at({6, 15, 20});
    // The derivative of the chart coordinate i at point p moving with t.
    const auto chart = [](const auto& p, const auto& t, int i) {
        const int last = static_cast<int>(p.size()) - 1;
        return (t[i] * p[last] - p[i] * t[last]) / (p[last] * p[last]);
    };
    for (std::size_t k = 1; k + 1 < frames.size(); ++k) {
        SCOPED_TRACE(frames[k]);
        const auto f = static_cast<std::uint64_t>(frames[k]);
        const auto dx = static_cast<float>(d[2 * k]);
        const auto dy = static_cast<float>(d[2 * k + 1]);
        const float tolerance = 5e-3f * std::hypot(dx, dy);
        for (const auto& side : {v.at(f).first, v.at(f).second}) {
            const Vector3f t = tangent<Vector3f>(side);
            EXPECT_NEAR(t.dot(points[k]), 0.f, 1e-6f);
            EXPECT_NEAR(chart(points[k], t, 0), dx, tolerance);
            EXPECT_NEAR(chart(points[k], t, 1), dy, tolerance);
        }
        for (const auto& side : {q.at(f).first, q.at(f).second}) {
            const Vector4f t = tangent<Vector4f>(side);
            EXPECT_NEAR(chart(quaternions[k], t, 0), dx, tolerance);
            EXPECT_NEAR(chart(quaternions[k], t, 1), dy, tolerance);
            EXPECT_NEAR(chart(quaternions[k], t, 2), 0.5f * dx, tolerance);
        }
    }
}

// The float examples on a great circle (angles 0, 0.5, 0.5 at frames 0, 10, 30): the spline
// gives the angle rate 0.05 at frame 10; directions pin it under CLAMPED_BEZIER, quaternions
// have no clamp.
TEST(SphereVelocities, ClampedDirectionsPinAFlatSample) {
    for (const Type type : {Type::BEZIER, Type::CLAMPED_BEZIER}) {
        SCOPED_TRACE(static_cast<int>(type));
        Typed<Vector3f> s2({{0, type, onCircle(0.f)}, {10, type, onCircle(0.5f)}, {30, Type::STEP, onCircle(0.5f)}},
                           31);
        Typed<Quaternionf> s3({{0, type, aboutZ(0.f)}, {10, type, aboutZ(0.5f)}, {30, Type::STEP, aboutZ(0.5f)}}, 31);
        const auto v = s2.at({0, 10, 30});
        const auto q = s3.at({0, 10, 30});
        const float rate = type == Type::CLAMPED_BEZIER ? 0.f : 0.05f;
        const Vector3f along(-std::sin(0.5f), std::cos(0.5f), 0.f);
        EXPECT_LT((tangent<Vector3f>(v.at(10).first) - rate * along).norm(), 1e-5f);
        EXPECT_LT((tangent<Vector3f>(v.at(10).second) - rate * along).norm(), 1e-5f);
        EXPECT_LT(tangent<Vector3f>(v.at(0).second).norm(), 1e-6f);
        EXPECT_LT(tangent<Vector3f>(v.at(30).first).norm(), 1e-6f);
        EXPECT_TRUE(none(v.at(0).first));
        EXPECT_TRUE(none(v.at(30).second));
        const Vector4f halfAlong(0.f, 0.f, std::cos(0.25f) / 2, -std::sin(0.25f) / 2);
        EXPECT_LT((tangent<Vector4f>(q.at(10).first) - 0.05f * halfAlong).norm(), 1e-5f);
    }
}

// A user velocity is reported as set, not clamped; a direction's only after projection onto
// the tangent plane, a quaternion's unchanged.
TEST(SphereVelocities, UserVelocitiesAreReportedAsTheCurveUsesThem) {
    Typed<Vector3f> s2({{0, Type::CLAMPED_BEZIER, onCircle(0.f)},
                        {10, Type::CLAMPED_BEZIER, onCircle(0.5f)},
                        {30, Type::STEP, onCircle(0.5f)}},
                       31);
    const Vector3f set(0.3f, 0.1f, 0.2f);
    s2.user[{s2.modeRank(), 10}] = {std::monostate{}, set};
    const auto v = s2.at({10});
    EXPECT_LT((tangent<Vector3f>(v.at(10).second) - (set - set.dot(onCircle(0.5f)) * onCircle(0.5f))).norm(), 1e-6f);
    // The incoming side ends the group before: the three-key blend there, clamped to 0 by nothing.
    EXPECT_FALSE(none(v.at(10).first));

    Typed<Quaternionf> s3(
        {{0, Type::BEZIER, aboutZ(0.f)}, {10, Type::BEZIER, aboutZ(0.5f)}, {30, Type::STEP, aboutZ(0.5f)}}, 31);
    const Vector4f stored(0.1f, 0.2f, 0.3f, 0.4f);
    s3.user[{s3.modeRank(), 10}] = {stored, std::monostate{}};
    const auto q = s3.at({10});
    EXPECT_EQ(tangent<Vector4f>(q.at(10).first), stored);
}

// LINEAR intervals: the geodesic slope toward the other key, reported only where the given
// layer's intervals are of a Bezier type.
TEST(SphereVelocities, LinearIntervalsTakeTheGeodesicSlope) {
    Typed<Vector3f> s2(
        {{0, Type::LINEAR, onCircle(0.f)}, {10, Type::LINEAR, onCircle(0.5f)}, {30, Type::STEP, onCircle(1.5f)}}, 31);
    EXPECT_TRUE(s2.at({10}).empty() || (none(s2.at({10}).at(10).first) && none(s2.at({10}).at(10).second)));
    layers::Layer bezier = s2.layer();
    for (auto& [f, section] : bezier.sections) section.interval.interpolation = Type::BEZIER;
    const auto v = s2.at({0, 10, 30}, bezier);
    EXPECT_LT((tangent<Vector3f>(v.at(0).second) - 0.05f * Vector3f(0.f, 1.f, 0.f)).norm(), 1e-6f);
    EXPECT_LT((tangent<Vector3f>(v.at(10).first) - 0.05f * Vector3f(-std::sin(0.5f), std::cos(0.5f), 0.f)).norm(),
              1e-6f);
    EXPECT_LT((tangent<Vector3f>(v.at(10).second) - 0.05f * Vector3f(-std::sin(0.5f), std::cos(0.5f), 0.f)).norm(),
              1e-6f);
    EXPECT_LT((tangent<Vector3f>(v.at(30).first) - 0.05f * Vector3f(-std::sin(1.5f), std::cos(1.5f), 0.f)).norm(),
              1e-6f);
}

// The same keys give tangents on the sphere under the spherical lerp mode and plain
// component derivatives under the linear one.
TEST(SphereVelocities, LerpModeChoosesSphereOrComponents) {
    const std::vector<std::tuple<int, Type, Vector3f>> keys{
        {0, Type::BEZIER, onCircle(0.f)}, {10, Type::BEZIER, onCircle(0.5f)}, {30, Type::STEP, onCircle(1.5f)}};
    Typed<Vector3f> sphere(keys, 31, model::Data::Lerp_mode::Spherical);
    Typed<Vector3f> linear(keys, 31, model::Data::Lerp_mode::Linear);
    const Vector3f s = tangent<Vector3f>(sphere.at({10}).at(10).second);
    const Vector3f l = tangent<Vector3f>(linear.at({10}).at(10).second);
    EXPECT_NEAR(s.dot(onCircle(0.5f)), 0.f, 1e-6f);
    // The component spline: CubicSpline([0, 10, 30], x or y, bc_type="clamped") at 10.
    std::vector<double> xy;
    for (const float a : {0.f, 0.5f, 1.5f}) {
        xy.push_back(std::cos(a));
        xy.push_back(std::sin(a));
    }
    const auto d = clampedSplineDerivatives({0, 10, 30}, xy, 2);
    ASSERT_EQ(d.size(), 6u);
    EXPECT_NEAR(l.x(), d[2], 1e-5);
    EXPECT_NEAR(l.y(), d[3], 1e-5);
}

}  // namespace
