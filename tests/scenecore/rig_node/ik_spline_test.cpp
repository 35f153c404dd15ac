// The spline chain nodes: the natural spline and its solver against SciPy, joint positions
// against SciPy's CubicSpline, twist shares, and the edge and degenerate cases.

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/rig_node/library/ik_spline_impl.h"
#include "node_world.h"
#include "python_reference.h"
#include "rig_engine/interpolators/clamped_spline.h"

namespace rig_node_test {
namespace {

using domain::scene::interpolation::detail::erase_range;
using Eigen::AngleAxisf;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using rig_engine::interpolators::normal_tag;

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_f = std::numeric_limits<float>::infinity();
const Vector3f kSentinel(-777.f, -777.f, -777.f);
const Quaternionf kSentinelQ(-7.f, -7.f, -7.f, -7.f);

// One evaluation of a spline chain node with control arrays and bone arrays sized on their
// own; the outputs start at sentinels so that what is not written shows.
struct Chain {
    std::vector<Vector3f> points;
    std::vector<Quaternionf> orientations;
    std::vector<float> lengths;
    std::optional<Vector3f> last;        // "IKSpline" when set, "IKSpline3" otherwise
    std::optional<std::size_t> outputs;  // output array length, lengths.size() when unset

    std::vector<Vector3f> positions;
    std::vector<Quaternionf> rotations;

    void run() {
        const bool spline = last.has_value();
        const auto& entry = rig_node::Factory::instance().at(spline ? "IKSpline" : "IKSpline3");
        NodeWorld world;
        const std::size_t out = outputs.value_or(lengths.size());
        std::vector<DataId> p, q, l, op, oq;
        std::optional<DataId> last_id;
        if (spline) last_id = world.add(3);
        for (std::size_t i = 0; i < points.size(); ++i) p.push_back(world.add(3));
        for (std::size_t i = 0; i < orientations.size(); ++i) q.push_back(world.add(8));
        for (std::size_t i = 0; i < lengths.size(); ++i) l.push_back(world.add(2));
        for (std::size_t i = 0; i < out; ++i) op.push_back(world.add(3));
        for (std::size_t i = 0; i < out; ++i) oq.push_back(world.add(8));
        world.shape();
        if (spline) world.set(*last_id, *last);
        for (std::size_t i = 0; i < points.size(); ++i) world.set(p[i], points[i]);
        for (std::size_t i = 0; i < orientations.size(); ++i) world.set(q[i], orientations[i]);
        for (std::size_t i = 0; i < lengths.size(); ++i) world.set(l[i], lengths[i]);
        for (std::size_t i = 0; i < out; ++i) world.set(op[i], kSentinel);
        for (std::size_t i = 0; i < out; ++i) world.set(oq[i], kSentinelQ);

        const auto array = [](const std::vector<DataId>& ids, std::size_t type) {
            tree<Leaf>::vec_type vec{std::make_shared<const node_type>(Leaf{{}, type}), {}};
            for (const auto& id : ids) vec.items.push_back(Leaf{id, type});
            return node_type{vec};
        };
        std::vector<tree<Leaf>> in;
        if (spline) in.push_back({"last", Leaf{*last_id, 3}});
        in.push_back({spline ? "P" : "ps", array(p, 3)});
        in.push_back({spline ? "Q" : "qs", array(q, 8)});
        in.push_back({"ls", array(l, 2)});
        const std::vector<tree<Leaf>> outs{{spline ? "P" : "ps", array(op, 3)}, {spline ? "Q" : "qs", array(oq, 8)}};
        const rig_node::Rig_fn fn =
            entry.generator(world.topology, {"", node_type{in}}, {"", node_type{outs}}, world.arena);
        fn(world.source(), world.sink(), world.context);
        positions.clear();
        rotations.clear();
        for (const auto& id : op) positions.push_back(world.get<Vector3f>(id));
        for (const auto& id : oq) rotations.push_back(world.get<Quaternionf>(id));
    }
};

std::string floats(const std::vector<float>& v) {
    std::ostringstream out;
    out.precision(9);
    for (float x : v) out << x << ' ';
    return out.str();
}

std::vector<std::vector<double>> lines_of(const std::string& text) {
    std::vector<std::vector<double>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        lines.emplace_back();
        for (double v; fields >> v;) lines.back().push_back(v);
    }
    return lines;
}

bool near(const Quaternionf& a, const Quaternionf& b, float tolerance) {
    return a.coeffs().isApprox(b.coeffs(), tolerance) || a.coeffs().isApprox(-b.coeffs(), tolerance) ||
           (a.coeffs() - b.coeffs()).norm() < tolerance || (a.coeffs() + b.coeffs()).norm() < tolerance;
}

// ---------------------------------------------------------------------------------------
// The spline and its solver.

TEST(NaturalSpline, SlopesMatchSciPyCubicSpline) {
    std::mt19937 random(33);
    std::uniform_real_distribution<float> step(0.2f, 2.f), value(-3.f, 3.f);
    std::ostringstream input;
    std::vector<std::vector<float>> got;
    for (const std::size_t count : {2u, 3u, 4u, 6u, 11u}) {
        std::vector<float> x{0.f}, y{value(random)};
        for (std::size_t k = 1; k < count; ++k) {
            x.push_back(x.back() + step(random));
            y.push_back(value(random));
        }
        const rig_engine::interpolators::cubic_spline<float> spline{erase_range<float>(x), erase_range<float>(y)};
        got.push_back(spline(normal_tag{}, normal_tag{}));
        input << floats(x) << '\n' << floats(y) << '\n';
    }
    const auto lines = lines_of(run_python(R"(
import sys, numpy as np
from scipy.interpolate import CubicSpline
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
for x, y in zip(rows[0::2], rows[1::2]):
    print(' '.join(repr(v) for v in CubicSpline(x, y, bc_type='natural')(x, 1)))
)",
                                           input.str()));
    ASSERT_EQ(lines.size(), got.size()) << "Python reference did not run";
    for (std::size_t c = 0; c < got.size(); ++c) {
        ASSERT_EQ(lines[c].size(), got[c].size());
        for (std::size_t k = 0; k < got[c].size(); ++k) {
            EXPECT_NEAR(got[c][k], lines[c][k], 1e-4 * (1.0 + std::abs(lines[c][k]))) << "case " << c << " knot " << k;
        }
    }
}

TEST(NaturalSpline, ThomasMatchesSolveBanded) {
    std::mt19937 random(34);
    std::uniform_real_distribution<float> off(-1.f, 1.f), rhs(-5.f, 5.f), diag(3.f, 6.f);
    std::ostringstream input;
    std::vector<std::vector<float>> got;
    for (const std::size_t n : {2u, 3u, 5u, 9u}) {
        std::vector<float> a(n), b(n), c(n), r(n);
        for (std::size_t i = 0; i < n; ++i) {
            a[i] = off(random);
            b[i] = diag(random);
            c[i] = off(random);
            r[i] = rhs(random);
        }
        a[0] = 0.f;
        c[n - 1] = 0.f;
        std::vector<float> x(n), beta(n), delta(n);
        rig_engine::interpolators::detail::thomas(x, beta, delta, erase_range<float>(a), erase_range<float>(b),
                                                  erase_range<float>(c), erase_range<float>(r), b[0], c[0], r[0],
                                                  a[n - 1], b[n - 1], r[n - 1]);
        got.push_back(x);
        input << floats(a) << '\n' << floats(b) << '\n' << floats(c) << '\n' << floats(r) << '\n';
    }
    const auto lines = lines_of(run_python(R"(
import sys, numpy as np
from scipy.linalg import solve_banded
rows = [np.array(list(map(float, l.split()))) for l in open(sys.argv[1]) if l.strip()]
for a, b, c, r in zip(rows[0::4], rows[1::4], rows[2::4], rows[3::4]):
    ab = np.zeros((3, len(b)))
    ab[0, 1:] = c[:-1]; ab[1] = b; ab[2, :-1] = a[1:]
    print(' '.join(repr(v) for v in solve_banded((1, 1), ab, r)))
)",
                                           input.str()));
    ASSERT_EQ(lines.size(), got.size()) << "Python reference did not run";
    for (std::size_t c = 0; c < got.size(); ++c) {
        ASSERT_EQ(lines[c].size(), got[c].size());
        for (std::size_t k = 0; k < got[c].size(); ++k) EXPECT_NEAR(got[c][k], lines[c][k], 1e-5) << c << " " << k;
    }
}

// ---------------------------------------------------------------------------------------
// Joint positions and orientations.

TEST(IKSplineNodes, PositionsMatchSciPyAtTheStationsPastTheLastKnotToo) {
    std::mt19937 random(35);
    std::uniform_real_distribution<float> coordinate(-2.f, 2.f), length(0.1f, 0.9f);
    std::ostringstream input;
    struct Case {
        Chain chain;
        float chord = 0.f;
    };
    std::vector<Case> cases;
    for (int c = 0; c < 6; ++c) {
        Case one;
        const std::size_t k = 2 + static_cast<std::size_t>(c) % 7;
        for (std::size_t i = 0; i < k; ++i) {
            one.chain.points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
            one.chain.orientations.push_back(Quaternionf::Identity());
        }
        std::vector<float> chord{0.f};
        for (std::size_t i = 1; i < k; ++i)
            chord.push_back(chord.back() + (one.chain.points[i] - one.chain.points[i - 1]).norm());
        one.chord = chord.back();
        // Bones reaching about 30 % past the end of the curve.
        float total = 0.f;
        while (total < 1.3f * one.chord) one.chain.lengths.push_back(length(random)), total += one.chain.lengths.back();
        one.chain.run();
        std::vector<float> x, y, z, stations{0.f};
        for (const auto& p : one.chain.points) x.push_back(p.x()), y.push_back(p.y()), z.push_back(p.z());
        for (std::size_t i = 0; i + 1 < one.chain.lengths.size(); ++i)
            stations.push_back(stations.back() + one.chain.lengths[i]);
        input << floats(chord) << '\n'
              << floats(x) << '\n'
              << floats(y) << '\n'
              << floats(z) << '\n'
              << floats(stations) << '\n';
        cases.push_back(std::move(one));
    }
    const auto lines = lines_of(run_python(R"(
import sys, numpy as np
from scipy.interpolate import CubicSpline
rows = [np.array(list(map(float, l.split()))) for l in open(sys.argv[1]) if l.strip()]
for c, x, y, z, s in zip(*(rows[i::5] for i in range(5))):
    f = CubicSpline(c, np.stack([x, y, z], axis=1), bc_type='natural')
    print(' '.join(repr(v) for v in f(s).ravel()))
)",
                                           input.str()));
    ASSERT_EQ(lines.size(), cases.size()) << "Python reference did not run";
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const auto& chain = cases[c].chain;
        ASSERT_EQ(lines[c].size(), 3 * chain.positions.size());
        for (std::size_t i = 0; i < chain.positions.size(); ++i) {
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(chain.positions[i][a], lines[c][3 * i + static_cast<std::size_t>(a)], 1e-4 * cases[c].chord)
                    << "case " << c << " joint " << i;
            }
        }
        EXPECT_EQ(chain.positions[0], chain.points[0]);
        for (const auto& q : chain.rotations) EXPECT_NEAR(q.norm(), 1.f, 1e-4f) << "case " << c;
    }
}

// Two control orientations a turn of alpha apart about their common Y axis, along a line in
// that axis: the bones between them get the linear share of alpha, those past it all of it.
TEST(IKSplineNodes, TwistSharesFollowTheControlTurnAboutY) {
    const Quaternionf base(AngleAxisf(0.4f, Vector3f(1.f, 2.f, 0.5f).normalized()));
    const Vector3f axis = base * Vector3f::UnitY();
    for (const float alpha : {0.3f, -1.1f, 2.5f, -3.f}) {
        const Quaternionf turned = base * Quaternionf(AngleAxisf(alpha, Vector3f::UnitY()));
        EXPECT_NEAR(domain::scene::rig_node::library::detail::extract_twist(base, turned), alpha, 1e-5f) << alpha;
        Chain chain;
        chain.points = {Vector3f(1.f, 0.f, 0.f), Vector3f(1.f, 0.f, 0.f) + 2.f * axis};
        chain.orientations = {base, turned};
        chain.lengths = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        chain.run();
        for (std::size_t i = 0; i < chain.lengths.size(); ++i) {
            const float share = alpha * std::min(0.5f * static_cast<float>(i) / 2.f, 1.f);
            const Quaternionf expected = base * Quaternionf(AngleAxisf(share, Vector3f::UnitY()));
            EXPECT_TRUE(near(chain.rotations[i], expected, 1e-4f))
                << "alpha " << alpha << " bone " << i << ": " << chain.rotations[i].coeffs().transpose();
            EXPECT_TRUE(chain.positions[i].isApprox(chain.points[0] + 0.5f * static_cast<float>(i) * axis, 1e-4f));
        }
    }
}

TEST(IKSplineNodes, NoBonesWriteNothing) {
    Chain chain;
    chain.points = {Vector3f::Zero(), Vector3f::UnitX()};
    chain.orientations = {Quaternionf::Identity(), Quaternionf::Identity()};
    chain.run();
    EXPECT_TRUE(chain.positions.empty());
    Chain spline;
    spline.last = Vector3f::UnitZ();
    spline.points = {Vector3f::Zero()};
    spline.orientations = {Quaternionf::Identity()};
    spline.run();
    EXPECT_TRUE(spline.positions.empty());
}

// One P point and the final point: a straight line, bones past the final point when longer,
// all twists 0 (every bone keeps the first orientation swung onto the line).
TEST(IKSplineNodes, OnePointAndLastGiveAStraightLineBeyondLast) {
    Chain chain;
    chain.last = Vector3f(3.f, 4.f, 0.f);
    chain.points = {Vector3f::Zero()};
    const Quaternionf q0(AngleAxisf(0.7f, Vector3f::UnitZ()));
    chain.orientations = {q0};
    chain.lengths = {2.f, 2.f, 2.f, 2.f};
    chain.run();
    const Vector3f direction(0.6f, 0.8f, 0.f);
    const Quaternionf r0 = Quaternionf::FromTwoVectors(*chain.last, direction) * q0;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(chain.positions[i].isApprox(2.f * static_cast<float>(i) * direction, 1e-5f)) << i;
        EXPECT_TRUE(near(chain.rotations[i], r0, 1e-5f)) << i;
    }
}

TEST(IKSplineNodes, ControlPointsOnALineGiveJointsOnItAtTheStations) {
    const Vector3f start(1.f, -2.f, 0.5f), direction = Vector3f(2.f, 1.f, -2.f).normalized();
    Chain chain;
    for (const float t : {0.f, 0.7f, 1.1f, 2.9f, 3.3f}) chain.points.push_back(start + t * direction);
    chain.orientations.assign(5, Quaternionf::Identity());
    chain.lengths = {0.4f, 0.9f, 0.3f, 1.2f, 0.8f};
    chain.run();
    float s = 0.f;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(chain.positions[i].isApprox(start + s * direction, 1e-4f)) << i;
        s += chain.lengths[i];
    }
}

// One bone: only the first orientation, no twist, even when the control orientations turn.
TEST(IKSplineNodes, OneBoneTakesTheSwungFirstOrientationOnly) {
    Chain chain;
    chain.points = {Vector3f::Zero(), Vector3f(1.f, 1.f, 0.f), Vector3f(2.f, 0.f, 1.f)};
    const Quaternionf q0(AngleAxisf(0.3f, Vector3f::UnitX()));
    chain.orientations = {q0, Quaternionf(AngleAxisf(1.3f, Vector3f::UnitY())), Quaternionf::Identity()};
    chain.lengths = {0.5f};
    chain.run();
    ASSERT_EQ(chain.positions.size(), 1u);
    // p1 comes from the spline; the orientation is FT(X1 - X0, p1 - p0) * Q0.
    Chain two = chain;
    two.lengths = {0.5f, 0.5f};
    two.run();
    const Vector3f p1 = two.positions[1];
    EXPECT_TRUE(near(chain.rotations[0], Quaternionf::FromTwoVectors(chain.points[1], p1) * q0, 1e-5f));
}

// Bone lengths that are not finite and positive count as 1, in both node types.
TEST(IKSplineNodes, BadBoneLengthsCountAsOne) {
    const Vector3f direction = Vector3f(1.f, 2.f, 2.f) / 3.f;
    for (const bool spline : {false, true}) {
        for (const float bad : {0.f, -2.f, inf_f, -inf_f, nan_f}) {
            Chain chain;
            chain.points = {Vector3f::Zero(), 10.f * direction};
            chain.orientations = {Quaternionf::Identity(), Quaternionf::Identity()};
            if (spline) {
                chain.last = 20.f * direction;
                chain.points.pop_back();
                chain.orientations.pop_back();
            }
            chain.lengths = {bad, 2.f, bad, 1.f};
            chain.run();
            const float expected[] = {0.f, 1.f, 3.f, 4.f};
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_TRUE(chain.positions[i].isApprox(expected[i] * direction, 1e-4f))
                    << spline << " " << bad << " " << i << ": " << chain.positions[i].transpose();
            }
        }
    }
}

// The twist is held at the last oriented control point: for "IKSpline" that covers the
// whole segment from the last P point to the final point.
TEST(IKSplineNodes, TwistIsHeldBeyondTheLastOrientedPoint) {
    const float alpha = 0.8f;
    Chain chain;
    chain.points = {Vector3f::Zero(), Vector3f::UnitY()};
    chain.orientations = {Quaternionf::Identity(), Quaternionf(AngleAxisf(alpha, Vector3f::UnitY()))};
    chain.last = 3.f * Vector3f::UnitY();
    chain.lengths = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    chain.run();
    for (std::size_t i = 0; i < 5; ++i) {
        const float share = alpha * std::min(0.5f * static_cast<float>(i), 1.f);
        EXPECT_TRUE(near(chain.rotations[i], Quaternionf(AngleAxisf(share, Vector3f::UnitY())), 1e-4f)) << i;
    }
}

// Arrays that break the length rules make the evaluation write nothing.
TEST(IKSplineNodes, InconsistentArraysWriteNothing) {
    struct Case {
        const char* what;
        std::size_t points, orientations, lengths, outputs;
        bool spline;
    };
    const Case cases[] = {
        {"fewer orientations than points", 3, 2, 2, 2, false}, {"more orientations than points", 2, 3, 2, 2, false},
        {"outputs shorter than lengths", 2, 2, 3, 2, false},   {"outputs longer than lengths", 2, 2, 2, 3, false},
        {"bones without control points", 0, 0, 2, 2, false},   {"IKSpline P and Q differ", 2, 1, 2, 2, true},
        {"IKSpline bones without P", 0, 0, 2, 2, true},
    };
    for (const auto& c : cases) {
        Chain chain;
        for (std::size_t i = 0; i < c.points; ++i) chain.points.emplace_back(static_cast<float>(i), 0.f, 0.f);
        chain.orientations.assign(c.orientations, Quaternionf::Identity());
        chain.lengths.assign(c.lengths, 0.5f);
        chain.outputs = c.outputs;
        if (c.spline) chain.last = Vector3f(5.f, 1.f, 0.f);
        chain.run();
        for (const auto& p : chain.positions) EXPECT_EQ(p, kSentinel) << c.what;
        for (const auto& q : chain.rotations) EXPECT_EQ(q.coeffs(), kSentinelQ.coeffs()) << c.what;
    }
}

// Coincident consecutive control points count once: the chain equals the one without the
// repeat, and nothing turns NaN.
TEST(IKSplineNodes, CoincidentControlPointsMerge) {
    Chain plain;
    plain.points = {Vector3f::Zero(), Vector3f(1.f, 1.f, 0.f), Vector3f(2.f, 0.f, 1.f)};
    plain.orientations.assign(3, Quaternionf::Identity());
    plain.lengths = {0.6f, 0.6f, 0.6f, 0.6f};
    plain.run();
    Chain repeated = plain;
    repeated.points.insert(repeated.points.begin() + 1, plain.points[1]);
    repeated.orientations.push_back(Quaternionf::Identity());
    repeated.run();
    Chain first_repeated = plain;
    first_repeated.points.insert(first_repeated.points.begin(), plain.points[0]);
    first_repeated.orientations.push_back(Quaternionf::Identity());
    first_repeated.run();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(repeated.positions[i].isApprox(plain.positions[i], 1e-5f)) << i;
        EXPECT_TRUE(near(repeated.rotations[i], plain.rotations[i], 1e-5f)) << i;
        EXPECT_TRUE(first_repeated.positions[i].isApprox(plain.positions[i], 1e-5f)) << i;
        EXPECT_TRUE(near(first_repeated.rotations[i], plain.rotations[i], 1e-5f)) << i;
    }
}

// One control point (or all at one place): every bone sits on it with the first orientation.
TEST(IKSplineNodes, OneControlPointGivesTheFirstOrientation) {
    const Quaternionf q0(AngleAxisf(1.f, Vector3f(0.f, 0.6f, 0.8f)));
    for (const std::size_t count : {1u, 3u}) {
        Chain chain;
        chain.points.assign(count, Vector3f(1.f, 2.f, 3.f));
        chain.orientations.assign(count, q0);
        chain.lengths = {1.f, 1.f};
        chain.run();
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(chain.positions[i], Vector3f(1.f, 2.f, 3.f)) << count;
            EXPECT_TRUE(near(chain.rotations[i], q0, 1e-6f)) << count;
        }
    }
}

TEST(IKSplineNodes, ScanlWritesTheStartAndTheRunningSums) {
    const std::vector<float> values{1.f, 2.5f, -0.5f};
    std::vector<float> out(4);
    domain::scene::rig_node::library::detail::scanl(values, out, 2.f);
    EXPECT_EQ(out, (std::vector<float>{2.f, 3.f, 5.5f, 5.f}));
}

}  // namespace
}  // namespace rig_node_test
