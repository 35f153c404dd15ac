#include <cmath>
#include <limits>
#include <random>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/articulated_skeleton/system_geometry.h"
#include "scenecore/support/skeleton_island.h"

namespace {

namespace st = rig_engine::articulated_skeleton::system_types;
namespace sk = vk_test::skeleton;
using Eigen::Matrix3d;
using Eigen::Quaterniond;
using Eigen::Vector3d;

constexpr double kEpsilon = 1e-6;

Vector3d randomVector(std::mt19937& random) {
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    return {uniform(random), uniform(random), uniform(random)};
}

// The axes X, Y, Z of the frame of three points, as columns.
Matrix3d axes(const Vector3d& p0, const Vector3d& p1, const Vector3d& p2) {
    const Vector3d Z = (p1 - p0).normalized();
    const Vector3d w = p2 - p0;
    const Vector3d X = (w - Z * Z.dot(w)).normalized();
    Matrix3d m;
    m << X, Z.cross(X), Z;
    return m;
}

// Three well-separated random points.
std::array<Vector3d, 3> randomFrame(std::mt19937& random) {
    const Vector3d p0 = randomVector(random);
    return {p0, p0 + Vector3d(0, 0, 1.5) + 0.5 * randomVector(random),
            p0 + Vector3d(1.2, 0, 0.3) + 0.5 * randomVector(random)};
}

TEST(FrameDerivatives, NineBlocksMatchCentralDifferences) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        auto p = randomFrame(random);
        const auto d = st::frame_derivatives(p[0], p[1], p[2], {true, true, true});
        EXPECT_TRUE(d.rotation.isApprox(axes(p[0], p[1], p[2]), 1e-12));
        for (std::size_t k = 0; k < 3; ++k) {
            for (int c = 0; c < 3; ++c) {
                auto plus = p;
                auto minus = p;
                plus[k][c] += kEpsilon;
                minus[k][c] -= kEpsilon;
                const Matrix3d numeric =
                    (axes(plus[0], plus[1], plus[2]) - axes(minus[0], minus[1], minus[2])) / (2 * kEpsilon);
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    EXPECT_LT((d.axes[axis][k].col(c) - numeric.col(static_cast<int>(axis))).norm(), 1e-7)
                        << "axis " << axis << " point " << k << " coordinate " << c;
                }
            }
        }
    }
}

TEST(FrameDerivatives, UnflaggedPointsHaveNone) {
    const auto d = st::frame_derivatives(Vector3d::Zero(), Vector3d::UnitZ(), Vector3d::UnitX(), {false, true, false});
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(d.axes[axis][0].isZero());
        EXPECT_TRUE(d.axes[axis][2].isZero());
    }
    EXPECT_FALSE(d.axes[2][1].isZero());
}

// A system of a frame's three points and one further point.
struct FramePoints {
    sk::Builder builder;
    int frame = 0;
    int extra = 0;
    explicit FramePoints(const std::array<Vector3d, 3>& p) {
        const int o = builder.point(p[0]);
        const int a = builder.point(p[1]);
        const int t = builder.point(p[2]);
        extra = builder.point(Vector3d(5, 5, 5));
        frame = builder.frame(o, a, t);
    }
    st::System& system() { return builder.system; }
    const st::Frame& record() { return builder.system.constraints.frames[static_cast<std::size_t>(frame)]; }
};

TEST(FramePointJacobian, MatchesCentralDifferencesWithAFurtherPointAndTheOwnPointTerm) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 10; ++trial) {
        FramePoints f(randomFrame(random));
        const Vector3d local = randomVector(random) * 2.0;
        const auto attached = [&]() { return st::frame_to_transform(f.record(), f.system()).apply(local); };
        // Span order differs from the frame's order; the fourth names no frame point.
        const std::array<int, 4> points{2, 0, f.extra, 1};
        const auto J4 = st::frame_point_jacobian<4>(f.system(), f.record(), local, points);
        const auto J3 = st::frame_point_jacobian<3>(f.system(), f.record(), local, std::span(points).first(3));
        for (std::size_t i = 0; i < 4; ++i) {
            Matrix3d numeric;
            for (int c = 0; c < 3; ++c) {
                auto& x = f.system().points[static_cast<std::size_t>(points[i])];
                const double keep = x[c];
                x[c] = keep + kEpsilon;
                const Vector3d plus = attached();
                x[c] = keep - kEpsilon;
                const Vector3d minus = attached();
                x[c] = keep;
                numeric.col(c) = (plus - minus) / (2 * kEpsilon);
            }
            EXPECT_LT((J4[i] - numeric).norm(), 1e-6) << "span position " << i;
            if (i < 3) {
                EXPECT_LT((J3[i] - numeric).norm(), 1e-6);
            }
        }
        EXPECT_TRUE(J4[2].isZero());
        // A point-on-frame whose point is the frame's origin: e = attached − origin.
        Matrix3d numeric;
        for (int c = 0; c < 3; ++c) {
            auto& x = f.system().points[0];
            const double keep = x[c];
            x[c] = keep + kEpsilon;
            const Vector3d plus = attached() - x;
            x[c] = keep - kEpsilon;
            const Vector3d minus = attached() - x;
            x[c] = keep;
            numeric.col(c) = (plus - minus) / (2 * kEpsilon);
        }
        EXPECT_LT((J4[1] - Matrix3d::Identity() - numeric).norm(), 1e-6);
    }
}

Vector3d vee_log(const Matrix3d& r) {
    const Eigen::AngleAxisd aa(r);
    return aa.axis() * aa.angle();
}

TEST(AngularJacobian, MatchesTheLogarithmOfTheRotationChange) {
    std::mt19937 random(13);
    for (int trial = 0; trial < 10; ++trial) {
        auto p = randomFrame(random);
        const auto d = st::frame_derivatives(p[0], p[1], p[2], {true, true, true});
        for (std::size_t k = 0; k < 3; ++k) {
            Matrix3d W = Matrix3d::Zero();
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const Vector3d e = d.rotation.col(static_cast<int>(axis));
                Matrix3d cross;
                cross << 0, -e.z(), e.y(), e.z(), 0, -e.x(), -e.y(), e.x(), 0;
                W += 0.5 * cross * d.axes[axis][k];
            }
            for (int c = 0; c < 3; ++c) {
                auto moved = p;
                moved[k][c] += kEpsilon;
                const Vector3d numeric =
                    vee_log(axes(moved[0], moved[1], moved[2]) * axes(p[0], p[1], p[2]).transpose()) / kEpsilon;
                EXPECT_LT((W.col(c) - numeric).norm(), 1e-5) << "point " << k << " coordinate " << c;
            }
        }
    }
}

TEST(ChainSearch, FindsTheFirstChainHoldingEveryPoint) {
    sk::Builder b;
    const auto first = b.bones(sk::line({0, 0, 0}, {0, 3, 0}, 3), Vector3d::UnitZ(), 1.0);
    const auto second = b.bones(sk::line({5, 0, 0}, {5, 3, 0}, 3), Vector3d::UnitZ(), 1.0);
    b.chain(first);
    b.chain(second);
    b.chain({first[1], first[2]});
    const auto& c = b.system.constraints;
    const auto& f = c.frames;
    struct Case {
        const char* name;
        std::vector<int> points;
        std::optional<int> chain;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"first chain's frame", {f[0].origin, f[0].third_point}, 0},
        {"overlapping chains give the first", {f[1].origin, f[2].axis_point}, 0},
        {"points in two chains", {f[0].origin, f[3].origin}, std::nullopt},
        {"start and end points only", {c.chains[1].start_point, c.chains[1].end_point}, 1},
        {"unknown point", {f[0].origin, 1000}, std::nullopt},
    };
    for (const auto& test : cases) {
        st::Constraint_dependencies dependencies;
        for (int p : test.points) dependencies.append(st::Index<st::Point_index_tag>{p});
        EXPECT_EQ(st::find_chain_index(c, dependencies), test.chain) << test.name;
    }
    st::Constraint_dependencies twice;
    twice.append(f[0]);
    twice.append(f[0]);
    EXPECT_EQ(twice.points().size(), 3u);
}

TEST(SharedOperations, EdgeCases) {
    // A zero space rotation gives the zero quaternion.
    st::Frame_transform zero;
    zero.rotation = Quaterniond(0, 0, 0, 0);
    EXPECT_EQ(st::world_rotation_to_space(Quaterniond::Identity(), zero).coeffs(), Eigen::Vector4d::Zero());
    // Rotation errors.
    const Quaterniond q(Eigen::AngleAxisd(0.7, Vector3d(1, 2, 3).normalized()));
    EXPECT_NEAR(st::rotation_error(q, Quaterniond(-q.coeffs())), 0.0, 1e-12);
    EXPECT_NEAR(st::rotation_error(Quaterniond::Identity(), Quaterniond(0, 1, 0, 0)), M_PI, 1e-12);
    EXPECT_EQ(st::rotation_error(Quaterniond(std::nan(""), 0, 0, 1), q), std::numeric_limits<double>::infinity());
    EXPECT_EQ(st::rotation_error(Quaterniond(0, 0, 0, 0), q), std::numeric_limits<double>::infinity());
    // The world needs no point.
    st::System empty;
    const auto world = st::frame_or_world_to_transform(empty, st::Index<st::Frame>{-1});
    EXPECT_EQ(world.translation, Vector3d::Zero());
    EXPECT_TRUE(world.rotation.isApprox(Quaterniond::Identity()));
    EXPECT_FALSE(st::error_frame_pair(empty, st::Index<st::Frame>{-1}, st::Index<st::Frame>{-1},
                                      st::Index<st::Frame>{-1}, st::Index<st::Frame>{-1}));
}

TEST(SharedOperations, DegenerateFramesThrowOrGiveNothing) {
    FramePoints f({Vector3d::Zero(), Vector3d::Zero(), Vector3d::UnitX()});
    EXPECT_FALSE(st::frame_transform(f.system(), f.record()));
    EXPECT_THROW(
        {
            try {
                st::frame_to_transform(f.record(), f.system());
            } catch (const common::ZvkException& e) {
                EXPECT_STREQ(e.what(), "Failed to create frame transform");
                throw;
            }
        },
        common::ZvkException);
}

TEST(SharedOperations, ApplyTransformMovesListedPointsAndRefreshesTheFrameCache) {
    FramePoints f({Vector3d::Zero(), Vector3d::UnitZ(), Vector3d::UnitX()});
    auto& s = f.system();
    s.cached_points[1] = Vector3d(9, 9, 9);
    st::Frame_transform delta;
    delta.translation = Vector3d(0, 0, 1);
    delta.rotation = Quaterniond(Eigen::AngleAxisd(M_PI / 2, Vector3d::UnitZ()));
    // An empty list only refreshes the cache.
    st::apply_transform_to_frame(s, f.record(), delta, {});
    EXPECT_EQ(s.cached_points[1], Vector3d::UnitZ());
    const std::array<int, 2> moved{0, 2};
    st::apply_transform_to_frame(s, f.record(), delta, moved);
    EXPECT_LT((s.points[0] - Vector3d(0, 0, 1)).norm(), 1e-12);
    EXPECT_LT((s.points[2] - Vector3d(0, 1, 1)).norm(), 1e-12);
    EXPECT_EQ(s.points[1], Vector3d::UnitZ());
    EXPECT_EQ(s.cached_points[2], s.points[2]);
    EXPECT_EQ(s.cached_points[3], s.points[3]);
}

TEST(SharedOperations, SolveAdditionalPlacesTheThirdPointAtItsRestOffsetAndRadius) {
    FramePoints f({Vector3d::Zero(), Vector3d(0, 0, 2), Vector3d(1, 0, 0.5)});
    auto& s = f.system();
    st::Frame::Binding binding;
    EXPECT_EQ(st::solve_additional(s, f.record(), binding), Vector3d::Zero());
    binding.third_points.push_back(2);
    s.points[2] = Vector3d(3, 4, 1.5);
    EXPECT_LT((st::solve_additional(s, f.record(), binding) - Vector3d(0.6, 0.8, 0.5)).norm(), 1e-12);
    // On the bone line there is no radial direction.
    s.points[2] = Vector3d(0, 0, 1.5);
    EXPECT_LT((st::solve_additional(s, f.record(), binding) - Vector3d(0, 0, 0.5)).norm(), 1e-12);
    EXPECT_EQ(s.cached_points[2], Vector3d(1, 0, 0.5));
}

TEST(EquilibrateSettings, DefaultsAndUserKeys) {
    using rig_engine::articulated_skeleton::apply_equilibrate_setting;
    rig_engine::articulated_skeleton::Equilibrate_settings s;
    EXPECT_EQ(s.max_iterations, 1000);
    EXPECT_EQ(s.min_iterations, 10);
    EXPECT_EQ(s.max_linearized_constraint_correction, 0.5233333333333333);
    EXPECT_NE(s.max_linearized_constraint_correction, M_PI / 6);
    EXPECT_TRUE(s.second_pass_without_actual_points);
    EXPECT_FALSE(s.legacy_relaxation);
    struct Case {
        const char* key;
        double value;
        bool known;
    };
    const Case cases[] = {{"EquilibrateMaxIterations", 50, true},
                          {"EquilibrateMinIterations", 3, true},
                          {"EquilibrateCompliance", 0.2, true},
                          {"EquilibrateLocalTranslationError", 0.3, true},
                          {"EquilibrateGlobalTranslationError", 4, true},
                          {"EquilibrateMaxLinearizedConstraintCorrection", 0.25, true},
                          {"SecondPassWithoutActualPoints", 0, true},
                          {"EquilibrateLocalRotationError", 0.002, true},
                          {"EquilibrateGlobalRotationError", 0.02, true},
                          {"LegacyRelaxation", 1, true},
                          {"EquilibrateUnknown", 1, false}};
    for (const auto& c : cases) EXPECT_EQ(apply_equilibrate_setting(s, c.key, c.value), c.known) << c.key;
    EXPECT_EQ(s.max_iterations, 50);
    EXPECT_EQ(s.min_iterations, 3);
    EXPECT_DOUBLE_EQ(s.compliance, 0.2 / 1000);
    EXPECT_DOUBLE_EQ(s.local_translation_error, 0.3 / 1000);
    EXPECT_DOUBLE_EQ(s.global_translation_error, 4.0 / 1000);
    EXPECT_EQ(s.max_linearized_constraint_correction, 0.25);
    EXPECT_FALSE(s.second_pass_without_actual_points);
    EXPECT_EQ(s.local_rotation_error, 0.002);
    EXPECT_EQ(s.global_rotation_error, 0.02);
    EXPECT_TRUE(s.legacy_relaxation);
    // Bad user values change nothing.
    EXPECT_FALSE(apply_equilibrate_setting(s, "EquilibrateCompliance", std::nan("")));
    EXPECT_FALSE(apply_equilibrate_setting(s, "EquilibrateMaxIterations", 1e12));
    EXPECT_DOUBLE_EQ(s.compliance, 0.2 / 1000);
    EXPECT_EQ(s.max_iterations, 50);
}

}  // namespace
