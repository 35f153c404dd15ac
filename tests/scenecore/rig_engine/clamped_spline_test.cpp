#include "rig_engine/interpolators/clamped_spline.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/detail/inter_frame_kernels.h"

namespace {

using domain::scene::interpolation::detail::erase_range;
using domain::scene::interpolation::detail::erased_type_range_ref;
using rig_engine::interpolators::clamped_spline;

struct Knots {
    std::vector<int> frames;
    std::vector<float> values;
    std::vector<bool> clamped;
};

std::vector<float> solve(const Knots& k, float d_start, float d_end) {
    std::vector<float> out(k.values.size(), 0.f);
    // std::vector<bool> has no element references, so its flags go through an index function.
    const erased_type_range_ref<bool> flags{
        &k.clamped,
        [](const void* c, std::ptrdiff_t i) {
            return (*static_cast<const std::vector<bool>*>(c))[static_cast<std::size_t>(i)];
        },
        0, static_cast<std::ptrdiff_t>(k.clamped.size())};
    clamped_spline(out, d_start, d_end, erase_range<int>(k.frames), erase_range<float>(k.values), flags);
    return out;
}

// Runs script with Debian's Python on a file holding input; returns what it prints.
std::string run_python(const std::string& script, const std::string& input) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}());
    const auto script_path = dir / ("vk_spline_" + tag + ".py");
    const auto input_path = dir / ("vk_spline_" + tag + ".txt");
    std::ofstream(script_path) << script;
    std::ofstream(input_path) << input;
    const std::string command = std::string(VK_PYTHON) + " " + script_path.string() + " " + input_path.string();
    std::string output;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe) return output;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    }
    std::filesystem::remove(script_path);
    std::filesystem::remove(input_path);
    return output;
}

struct Edge_case {
    const char* name;
    Knots knots;
    float d_start;
    float d_end;
    std::vector<float> expected;
};

TEST(ClampedSplineTest, EdgeCases) {
    const std::vector<Edge_case> cases = {
        {"two knots keep their ends", {{0, 10}, {0, 10}, {false}}, 5.f, -2.f, {5.f, -2.f}},
        {"two clamped knots limit their ends", {{0, 10}, {0, 10}, {true}}, 5.f, -2.f, {3.f, 0.f}},
        {"straight line", {{0, 10, 20}, {0, 10, 20}, {false, false}}, 1.f, 1.f, {1.f, 1.f, 1.f}},
        {"peak is pinned", {{0, 10, 20}, {0, 10, 0}, {true, true}}, 0.f, 0.f, {0.f, 0.f, 0.f}},
        {"flat interval pins both its knots",
         {{0, 10, 20, 30}, {0, 0, 10, 10}, {true, true, true}},
         0.f,
         0.f,
         {0.f, 0.f, 0.f, 0.f}},
        {"negative start on a rising clamped interval", {{0, 1}, {0, 1}, {true}}, -5.f, 1.f, {0.f, 1.f}},
        {"steep start on a rising clamped interval", {{0, 1}, {0, 1}, {true}}, 7.f, 1.f, {3.f, 1.f}},
    };
    for (const auto& c : cases) {
        const auto out = solve(c.knots, c.d_start, c.d_end);
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.name << " knot " << i;
    }
}

TEST(ClampedSplineTest, ClampedOvershootStaysWithinThreeSecants) {
    // Unclamped, the spline overshoots after the steep rise; clamped it holds every knot
    // derivative within [0, 3 × secant] of both its intervals.
    const Knots knots{{0, 2, 10, 12, 20}, {0, 10, 10.5f, 11, 30}, {true, true, true, true}};
    const auto free = solve({knots.frames, knots.values, {false, false, false, false}}, 0.f, 0.f);
    EXPECT_LT(free[2], 0.f);
    const auto out = solve(knots, 0.f, 0.f);
    for (std::size_t k = 0; k < out.size(); ++k) {
        for (const std::size_t i : {k - 1, k}) {
            if (i >= out.size() - 1) continue;
            const float s =
                3.f * (knots.values[i + 1] - knots.values[i]) / float(knots.frames[i + 1] - knots.frames[i]);
            EXPECT_GE(out[k], 0.f) << k;
            EXPECT_LE(out[k], s * (1 + 1e-6f)) << k;
        }
    }
}

TEST(ClampedSplineTest, ClampedRunsStayMonotoneWhenSampledDensely) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> gap(1, 12);
    std::uniform_real_distribution<float> rise(0.f, 5.f);
    std::uniform_real_distribution<float> end_d(-4.f, 8.f);
    for (int trial = 0; trial < 200; ++trial) {
        Knots k;
        const int n = 2 + trial % 15;
        int f = 0;
        float v = 0.f;
        for (int i = 0; i < n; ++i) {
            k.frames.push_back(f);
            k.values.push_back(v);
            f += gap(rng);
            v += (trial % 3 == 0 && i % 4 == 1) ? 0.f : rise(rng);
        }
        k.clamped.assign(static_cast<std::size_t>(n - 1), true);
        const auto d = solve(k, end_d(rng), end_d(rng));
        for (int i = 0; i + 1 < n; ++i) {
            const auto h = domain::scene::interpolation::detail::Hermite::make(
                k.frames[i], k.frames[i + 1], k.values[i], k.values[i + 1], d[i], d[i + 1]);
            float previous = k.values[i];
            for (int s = 1; s <= 64; ++s) {
                const float t = float(k.frames[i]) + float(k.frames[i + 1] - k.frames[i]) * float(s) / 64.f;
                const float y = h(t);
                ASSERT_GE(y, previous - 1e-4f * (1.f + std::abs(previous))) << "trial " << trial << " interval " << i;
                previous = y;
            }
            EXPECT_LE(previous, k.values[i + 1] + 1e-4f * (1.f + std::abs(previous)));
        }
    }
}

TEST(ClampedSplineTest, MatchesScipyClampedCubicSplineDerivatives) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> gap(1, 9);
    std::uniform_real_distribution<float> value(-10.f, 10.f);
    std::vector<Knots> cases;
    std::vector<std::pair<float, float>> ends;
    std::ostringstream input;
    input.precision(9);
    for (int trial = 0; trial < 60; ++trial) {
        Knots k;
        const int n = 2 + trial % 37;
        int f = -5;
        for (int i = 0; i < n; ++i) {
            k.frames.push_back(f);
            k.values.push_back(value(rng));
            f += gap(rng);
        }
        k.clamped.assign(static_cast<std::size_t>(n - 1), false);
        ends.emplace_back(value(rng), value(rng));
        input << n << ' ' << ends.back().first << ' ' << ends.back().second << '\n';
        for (int i = 0; i < n; ++i) input << k.frames[i] << ' ' << k.values[i] << '\n';
        cases.push_back(std::move(k));
    }
    const std::string script = R"(
import sys
import numpy as np
from scipy.interpolate import CubicSpline
tokens = open(sys.argv[1]).read().split()
p = 0
out = []
while p < len(tokens):
    n = int(tokens[p]); ds = float(tokens[p + 1]); de = float(tokens[p + 2]); p += 3
    xy = np.array(tokens[p:p + 2 * n], dtype=float).reshape(n, 2); p += 2 * n
    if n == 2:
        out.append(' '.join(repr(v) for v in [ds, de]))
        continue
    cs = CubicSpline(xy[:, 0], xy[:, 1], bc_type=((1, ds), (1, de)))
    out.append(' '.join(repr(v) for v in cs(xy[:, 0], 1)))
print('\n'.join(out))
)";
    std::istringstream output(run_python(script, input.str()));
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const auto d = solve(cases[c], ends[c].first, ends[c].second);
        for (std::size_t i = 0; i < d.size(); ++i) {
            double expected = 0;
            ASSERT_TRUE(output >> expected) << "case " << c;
            EXPECT_NEAR(d[i], expected, 2e-4 * (1 + std::abs(expected))) << "case " << c << " knot " << i;
        }
    }
}

TEST(ClampedSplineTest, HermiteSegmentsMatchScipyCubicHermiteSpline) {
    const std::vector<int> frames{0, 3, 10, 11, 20};
    const std::vector<float> values{1.f, -2.f, 4.f, 4.5f, 0.f};
    const std::vector<float> slopes{0.5f, -1.f, 2.f, 0.f, -0.25f};
    std::ostringstream input;
    std::vector<float> times;
    for (int i = 0; i <= 80; ++i) times.push_back(20.f * float(i) / 80.f);
    for (float t : times) input << t << '\n';
    const std::string script = R"(
import sys
import numpy as np
from scipy.interpolate import CubicHermiteSpline
h = CubicHermiteSpline([0, 3, 10, 11, 20], [1, -2, 4, 4.5, 0], [0.5, -1, 2, 0, -0.25])
print(' '.join(repr(float(h(float(t)))) for t in open(sys.argv[1]).read().split()))
)";
    std::istringstream output(run_python(script, input.str()));
    for (float t : times) {
        std::size_t i = 0;
        while (i + 2 < frames.size() && t >= float(frames[i + 1])) ++i;
        const auto h = domain::scene::interpolation::detail::Hermite::make(frames[i], frames[i + 1], values[i],
                                                                           values[i + 1], slopes[i], slopes[i + 1]);
        double expected = 0;
        ASSERT_TRUE(output >> expected);
        EXPECT_NEAR(h(t), expected, 1e-5 * (1 + std::abs(expected))) << t;
    }
}

TEST(ThomasTest, TwoUnknownsWithIdentityRows) {
    std::vector<float> x(2), beta(2), delta(2);
    const std::vector<float> unused(2, 0.f);
    const auto r = erase_range<float>(unused);
    rig_engine::interpolators::detail::thomas(x, beta, delta, r, r, r, r, 1.f, 0.f, 3.5f, 0.f, 1.f, -2.f);
    EXPECT_EQ(x[0], 3.5f);
    EXPECT_EQ(x[1], -2.f);
}

TEST(ThomasTest, MatchesScipySolveBanded) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> off(-1.f, 1.f);
    struct System {
        std::vector<float> a, b, c, r;
    };
    std::vector<System> systems;
    std::ostringstream input;
    input.precision(9);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 2 + trial % 29;
        System s;
        for (int i = 0; i < n; ++i) {
            s.a.push_back(i == 0 ? 0.f : off(rng));
            s.c.push_back(i == n - 1 ? 0.f : off(rng));
            s.b.push_back(std::abs(s.a.back()) + std::abs(s.c.back()) + 0.5f + std::abs(off(rng)));
            s.r.push_back(10.f * off(rng));
        }
        input << n << '\n';
        for (int i = 0; i < n; ++i) input << s.a[i] << ' ' << s.b[i] << ' ' << s.c[i] << ' ' << s.r[i] << '\n';
        systems.push_back(std::move(s));
    }
    const std::string script = R"(
import sys
import numpy as np
from scipy.linalg import solve_banded
tokens = open(sys.argv[1]).read().split()
p = 0
while p < len(tokens):
    n = int(tokens[p]); p += 1
    m = np.array(tokens[p:p + 4 * n], dtype=float).reshape(n, 4); p += 4 * n
    ab = np.zeros((3, n))
    ab[0, 1:] = m[:-1, 2]
    ab[1, :] = m[:, 1]
    ab[2, :-1] = m[1:, 0]
    print(' '.join(repr(v) for v in solve_banded((1, 1), ab, m[:, 3])))
)";
    std::istringstream output(run_python(script, input.str()));
    for (std::size_t k = 0; k < systems.size(); ++k) {
        const auto& s = systems[k];
        const std::size_t n = s.b.size();
        std::vector<float> x(n), beta(n), delta(n);
        rig_engine::interpolators::detail::thomas(x, beta, delta, erase_range<float>(s.a), erase_range<float>(s.b),
                                                  erase_range<float>(s.c), erase_range<float>(s.r), s.b[0], s.c[0],
                                                  s.r[0], s.a[n - 1], s.b[n - 1], s.r[n - 1]);
        for (std::size_t i = 0; i < n; ++i) {
            double expected = 0;
            ASSERT_TRUE(output >> expected) << "system " << k;
            EXPECT_NEAR(x[i], expected, 1e-4 * (1 + std::abs(expected))) << "system " << k << " unknown " << i;
        }
    }
}

// Three right-hand sides over one matrix give, bit for bit, the three single solves.
TEST(ThomasTest, ThreeRightHandSidesEqualThreeSingleSolves) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> off(-1.f, 1.f);
    for (int n = 2; n <= 9; ++n) {
        const auto size = static_cast<std::size_t>(n);
        std::vector<float> a(size), b(size), c(size);
        std::array<std::vector<float>, 3> r;
        for (std::size_t i = 0; i < size; ++i) {
            a[i] = off(rng);
            c[i] = off(rng);
            b[i] = std::abs(a[i]) + std::abs(c[i]) + 0.5f + std::abs(off(rng));
            for (auto& rhs : r) rhs.push_back(10.f * off(rng));
        }
        std::array<std::vector<float>, 3> single, together, deltas;
        std::vector<float> beta(size), delta(size);
        for (std::size_t k = 0; k < 3; ++k) {
            single[k].resize(size);
            together[k].resize(size);
            deltas[k].resize(size);
            rig_engine::interpolators::detail::thomas(
                single[k], beta, delta, erase_range<float>(a), erase_range<float>(b), erase_range<float>(c),
                erase_range<float>(r[k]), b[0], c[0], r[k][0], a[size - 1], b[size - 1], r[k][size - 1]);
        }
        rig_engine::interpolators::detail::thomas(
            {together[0], together[1], together[2]}, beta, {deltas[0], deltas[1], deltas[2]}, erase_range<float>(a),
            erase_range<float>(b), erase_range<float>(c),
            {erase_range<float>(r[0]), erase_range<float>(r[1]), erase_range<float>(r[2])}, b[0], c[0],
            {r[0][0], r[1][0], r[2][0]}, a[size - 1], b[size - 1], {r[0][size - 1], r[1][size - 1], r[2][size - 1]});
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(together[k], single[k]) << "n " << n << " side " << k;
    }
}

TEST(CubicSplineTest, RowsAreTheSecondDerivativeContinuity) {
    const std::vector<int> t{0, 2, 5};
    const std::vector<float> y{1.f, 3.f, -3.f};
    const rig_engine::interpolators::cubic_spline<int> rows{erase_range<int>(t), erase_range<float>(y)};
    EXPECT_FLOAT_EQ(rows.sub_diagonal()[1], 0.5f);
    EXPECT_FLOAT_EQ(rows.diagonal()[1], 1.f + 2.f / 3.f);
    EXPECT_FLOAT_EQ(rows.super_diagonal()[1], 1.f / 3.f);
    EXPECT_FLOAT_EQ(rows.right_hand_side()[1], 3.f * -6.f / 9.f + 3.f * 2.f / 4.f);
}

TEST(ClampedSplineTest, ActiveSetStopsAfterFivePasses) {
    // With these bounds knot 1 is released in every pass and clamped again: the solve would
    // cycle for ever without the cap. Reference values from a double-precision run of the
    // same active set, which also cycles after the fifth pass.
    const std::vector<int> frames{0, 3, 5, 8, 11};
    const std::vector<float> values{-2.f, -2.f, -2.f, 2.f, 4.f};
    const std::vector<float> lo{-3e38f, 0.f, -2.f, -2.f, -3e38f};
    const std::vector<float> hi{3e38f, 1.f, 0.f, 1.f, 3e38f};
    std::vector<float> out{-2.f, 0.f, 0.f, 0.f, 2.f};
    std::vector<float> beta(5), delta(5);
    std::vector<std::uint8_t> fixed(5);
    rig_engine::interpolators::detail::clamped_spline_step<int>(out, beta, delta, fixed, lo, hi,
                                                                erase_range<float>(values), erase_range<int>(frames));
    const std::vector<float> expected{-2.f, 0.4f, 0.f, 1.f, 2.f};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-5f) << i;
}

}  // namespace
