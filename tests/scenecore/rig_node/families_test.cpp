#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "node_world.h"

namespace rig_node_test {
namespace {

using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float pi_f = std::numbers::pi_v<float>;

float run_float(const std::string& name, std::vector<model::DataValue> inputs) {
    return std::get<float>(run_node(name, inputs));
}

// Same value, NaN matching NaN, and the sign of zero kept.
::testing::AssertionResult same_float(float expected, float actual) {
    if (std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
    if (expected == actual && std::signbit(expected) == std::signbit(actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << " got " << actual;
}

// Distance in units in the last place between two finite floats.
std::int64_t ulps(float a, float b) {
    const auto ordered = [](float f) {
        const auto bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(f));
        return bits < 0 ? std::int64_t{INT32_MIN} - bits : bits;
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Runs script with Debian's Python (NumPy, SciPy) and returns what it prints.
std::string python(const std::string& script, const std::string& input) {
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}());
    const std::string script_path = ::testing::TempDir() + "vk_rig_node_" + tag + ".py";
    const std::string input_path = ::testing::TempDir() + "vk_rig_node_" + tag + ".txt";
    {
        std::FILE* s = std::fopen(script_path.c_str(), "w");
        std::fputs(script.c_str(), s);
        std::fclose(s);
        std::FILE* i = std::fopen(input_path.c_str(), "w");
        std::fputs(input.c_str(), i);
        std::fclose(i);
    }
    const std::string command = std::string(VK_PYTHON) + " " + script_path + " " + input_path;
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    }
    std::remove(script_path.c_str());
    std::remove(input_path.c_str());
    return output;
}

struct FloatCase {
    const char* name;
    std::vector<float> inputs;
    float expected;
};

TEST(RigNodeTrigonometry, EdgeCasesGiveTheirIeeeResults) {
    const std::vector<FloatCase> cases{
        {"ArcCosFloat", {1.5f}, nan},
        {"ArcSinFloat", {1.5f}, nan},
        {"ArcCosFloat", {1.f}, 0.f},
        {"ArcSinFloat", {1.f}, std::asin(1.f)},
        {"LogFloat", {0.f}, -inf},
        {"LogFloat", {-1.f}, nan},
        {"CosecFloat", {0.f}, inf},
        {"CosecFloat", {-0.f}, -inf},
        {"CotanFloat", {0.f}, inf},
        {"CotanFloat", {-0.f}, -inf},
        {"SecFloat", {0.f}, 1.f},
        {"ExpFloat", {89.f}, inf},
        {"FloorFloat", {-0.5f}, -1.f},
        {"CeilFloat", {-0.5f}, -0.f},
        {"SinFloat", {0.5f}, std::sin(0.5f)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same_float(c.expected, run_float(c.name, {c.inputs[0]}))) << c.name << "(" << c.inputs[0] << ")";
    }
    for (const char* name :
         {"SinFloat", "CosFloat", "TanFloat", "ArcCosFloat", "ArcSinFloat", "ArcTanFloat", "CosecFloat", "SecFloat",
          "CotanFloat", "LogFloat", "ExpFloat", "FloorFloat", "CeilFloat"}) {
        EXPECT_TRUE(std::isnan(run_float(name, {nan}))) << name;
    }
}

// 1,000 random inputs per function within one ulp of NumPy's float32 reference. NumPy's own
// float32 kernels stray up to 3 ulp from the rounded exact value, so the reference evaluates in
// double and rounds to float. The reciprocal rows are one float division of those results.
TEST(RigNodeTrigonometry, RandomInputsMatchNumPyFloat32) {
    struct Function {
        const char* node;
        const char* numpy;
        float low, high;
    };
    const std::vector<Function> functions{
        {"SinFloat", "np.sin(x)", -10.f, 10.f},       {"CosFloat", "np.cos(x)", -10.f, 10.f},
        {"TanFloat", "np.tan(x)", -1.5f, 1.5f},       {"ArcCosFloat", "np.arccos(x)", -1.f, 1.f},
        {"ArcSinFloat", "np.arcsin(x)", -1.f, 1.f},   {"ArcTanFloat", "np.arctan(x)", -100.f, 100.f},
        {"LogFloat", "np.log(x)", 1e-3f, 1e3f},       {"ExpFloat", "np.exp(x)", -80.f, 80.f},
        {"FloorFloat", "np.floor(x)", -100.f, 100.f}, {"CeilFloat", "np.ceil(x)", -100.f, 100.f},
    };
    std::mt19937 random(29);
    std::ostringstream input;
    std::vector<std::vector<float>> xs;
    std::string table = "F = {\n";
    for (const auto& f : functions) {
        std::uniform_real_distribution<float> pick(f.low, f.high);
        auto& values = xs.emplace_back();
        input << f.node;
        for (int i = 0; i < 1000; ++i) {
            values.push_back(pick(random));
            char text[32];
            std::snprintf(text, sizeof text, " %.9g", static_cast<double>(values.back()));
            input << text;
        }
        input << "\n";
        table += std::string("  '") + f.node + "': lambda x: " + f.numpy + ",\n";
    }
    table += "}\n";
    const std::string script = "import sys\nimport numpy as np\n" + table +
                               "for line in open(sys.argv[1]):\n"
                               "    name, *values = line.split()\n"
                               "    x = np.array([float(v) for v in values], dtype=np.float32).astype(np.float64)\n"
                               "    y = F[name](x)\n"
                               "    print(name, ' '.join('%.9g' % float(v) for v in y.astype(np.float32)))\n";
    std::istringstream output(python(script, input.str()));
    for (std::size_t k = 0; k < functions.size(); ++k) {
        std::string name;
        output >> name;
        ASSERT_EQ(name, functions[k].node) << "no NumPy output";
        std::int64_t worst = 0;
        for (float x : xs[k]) {
            std::string text;
            output >> text;
            const float reference = std::strtof(text.c_str(), nullptr);
            worst = std::max(worst, ulps(reference, run_float(name, {x})));
        }
        EXPECT_LE(worst, 1) << name;
    }
    const std::vector<std::pair<const char*, const char*>> reciprocals{
        {"CosecFloat", "SinFloat"}, {"SecFloat", "CosFloat"}, {"CotanFloat", "TanFloat"}};
    for (const auto& [reciprocal, direct] : reciprocals) {
        std::uniform_real_distribution<float> pick(-3.f, 3.f);
        for (int i = 0; i < 1000; ++i) {
            const float x = pick(random);
            EXPECT_TRUE(same_float(1.f / run_float(direct, {x}), run_float(reciprocal, {x}))) << reciprocal << x;
        }
    }
}

TEST(RigNodeCopiers, CopyBitForBit) {
    const float payload = std::bit_cast<float>(std::uint32_t{0x7FC12345});
    EXPECT_EQ(std::bit_cast<std::uint32_t>(run_float("CopyFloat", {payload})), 0x7FC12345u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(run_float("CopyFloat", {-0.f})), 0x80000000u);
    const Quaternionf q(2.f, 0.f, 0.f, 0.f);
    EXPECT_EQ(std::get<Quaternionf>(run_node("CopyQuaternion", {q})).coeffs(), q.coeffs());
    const Vector3f angles(4.f, -5.f, 7.f);
    EXPECT_EQ(std::get<math::Rotation>(run_node("CopyRotation", {math::Rotation(angles)})).angles(), angles);
    const Matrix4f m = Matrix4f::Random();
    EXPECT_EQ(std::get<Matrix4f>(run_node("CopyMatrix4f", {m})), m);
    const Eigen::Matrix3f m3 = Eigen::Matrix3f::Random();
    EXPECT_EQ(std::get<Eigen::Matrix3f>(run_node("CopyMatrix3f", {m3})), m3);
    EXPECT_EQ(std::get<Vector3f>(run_node("CopyVector3f", {Vector3f(1.f, nan, -inf)})).z(), -inf);
    EXPECT_EQ(std::get<int>(run_node("CopyInt", {-7})), -7);
    EXPECT_EQ(std::get<bool>(run_node("CopyBool", {true})), true);
    EXPECT_EQ(std::get<bool>(run_node("CopyBool", {false})), false);
}

TEST(RigNodeAccumulation, AveragesOfTheirItems) {
    const std::vector<FloatCase> cases{
        {"AverageFloat", {1.f, 2.f, 6.f}, 3.f},
        {"AverageFloat", {}, nan},
        {"WeightedAverageFloat", {1.f, 1.f, 4.f, 3.f}, 3.25f},
        {"WeightedAverageFloat", {1.f, 2.f, 1.f, -1.f}, 1.f},
        {"WeightedAverageFloat", {1.f, 1.f, 2.f, -1.f}, -inf},
        {"WeightedAverageFloat", {1.f, 1.f, 1.f, -1.f}, nan},
        {"WeightedAverageFloat", {5.f, 0.f}, nan},
        {"WeightedAverageFloat", {}, nan},
    };
    for (const auto& c : cases) {
        std::vector<model::DataValue> inputs(c.inputs.begin(), c.inputs.end());
        EXPECT_TRUE(same_float(c.expected, run_float(c.name, inputs))) << c.name << " of " << c.inputs.size();
    }
    EXPECT_EQ(std::get<Vector3f>(run_node("AverageVector3f", {Vector3f(0, 0, 0), Vector3f(2, 4, 6)})),
              Vector3f(1, 2, 3));
    EXPECT_EQ(std::get<Vector3f>(run_node("WeightedAverageVector3f", {Vector3f(2, 4, 6), 1.f, Vector3f(0, 0, 0), 1.f})),
              Vector3f(1, 2, 3));
    const Vector3f zero_weights =
        std::get<Vector3f>(run_node("WeightedAverageVector3f", {Vector3f(2, 0, -1), 1.f, Vector3f(1, 0, 1), -1.f}));
    EXPECT_TRUE(same_float(inf, zero_weights.x()));
    EXPECT_TRUE(std::isnan(zero_weights.y()));
    EXPECT_TRUE(same_float(-inf, zero_weights.z()));
    for (const char* name : {"AverageVector3f", "WeightedAverageVector3f"}) {
        EXPECT_TRUE(std::get<Vector3f>(run_node(name, {})).array().isNaN().all()) << name;
    }
}

TEST(RigNodeMathOperations, EmptyArraysGiveTheStartValues) {
    EXPECT_TRUE(same_float(0.f, run_float("SumFloat", {})));
    EXPECT_TRUE(same_float(1.f, run_float("MultFloat", {})));
    EXPECT_EQ(std::get<Vector3f>(run_node("SumVector3f", {})), Vector3f::Zero());
    EXPECT_EQ(std::get<Matrix4f>(run_node("MultMatrix4f", {})), Matrix4f::Identity());
    EXPECT_EQ(std::get<Quaternionf>(run_node("MultQuaternion", {})).coeffs(), Eigen::Vector4f(0, 0, 0, 1));
    EXPECT_EQ(std::get<math::Rotation>(run_node("MultRotation", {})).angles(), Vector3f::Zero());
}

TEST(RigNodeMathOperations, ScalarEdgeCases) {
    const std::vector<FloatCase> cases{
        {"SumFloat", {1.f, 2.f, 3.5f}, 6.5f},       {"MultFloat", {2.f, -3.f, 0.5f}, -3.f},
        {"SumFloatBinary", {1.5f, 2.f}, 3.5f},      {"MultFloatBinary", {1.5f, -2.f}, -3.f},
        {"SubtractFloat", {5.f, 3.f}, 2.f},         {"DivideFloat", {1.f, 0.f}, inf},
        {"DivideFloat", {-1.f, 0.f}, -inf},         {"DivideFloat", {0.f, 0.f}, nan},
        {"DivideFloat", {1.f, 4.f}, 0.25f},         {"FloatSqrAction", {-3.f}, 9.f},
        {"FloatSqrtAction", {-1.f}, nan},           {"FloatSqrtAction", {-0.f}, -0.f},
        {"FloatSqrtAction", {2.f}, std::sqrt(2.f)}, {"FloatPowAction", {-8.f, 1.f / 3.f}, nan},
        {"FloatPowAction", {0.f, -1.f}, inf},       {"FloatPowAction", {2.f, 10.f}, 1024.f},
        {"FloatRadToDegAction", {pi_f}, 180.f},     {"FloatDegToRadAction", {180.f}, pi_f},
    };
    for (const auto& c : cases) {
        std::vector<model::DataValue> inputs(c.inputs.begin(), c.inputs.end());
        EXPECT_TRUE(same_float(c.expected, run_float(c.name, inputs))) << c.name;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(run_float("FloatRadToDegAction", {1.f})), 0x42652EE0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(run_float("FloatDegToRadAction", {1.f})), 0x3C8EFA35u);
    EXPECT_EQ(std::get<Vector3f>(run_node("Vector3fRadToDegAction", {Vector3f(pi_f, 1.f, -pi_f)})),
              Vector3f(180.f, std::bit_cast<float>(0x42652EE0u), -180.f));
    EXPECT_EQ(std::get<Vector3f>(run_node("Vector3fDegToRadAction", {Vector3f(180.f, 1.f, 0.f)})),
              Vector3f(pi_f, std::bit_cast<float>(0x3C8EFA35u), 0.f));
    EXPECT_EQ(std::get<Vector3f>(run_node("SumVector3fBinary", {Vector3f(1, 2, 3), Vector3f(4, 5, 6)})),
              Vector3f(5, 7, 9));
    EXPECT_EQ(std::get<Vector3f>(run_node("SubtractVector3f", {Vector3f(1, 2, 3), Vector3f(4, 6, 8)})),
              Vector3f(-3, -4, -5));
    EXPECT_EQ(std::get<Vector3f>(run_node("SumVector3f", {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(1, 1, 1)})),
              Vector3f(6, 8, 10));
}

std::string numbers(const Eigen::Ref<const Eigen::VectorXf>& v) {
    std::string text;
    char buffer[32];
    for (Eigen::Index i = 0; i < v.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%.9g ", static_cast<double>(v[i]));
        text += buffer;
    }
    return text;
}

// Products in operand order: matrices against NumPy, quaternions against SciPy's rotations.
TEST(RigNodeMathOperations, ProductsFollowOperandOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pick(-2.f, 2.f);
    const auto matrix = [&] {
        Matrix4f m;
        for (int i = 0; i < 16; ++i) m.data()[i] = pick(random);
        return m;
    };
    const auto quaternion = [&] {
        Quaternionf q(pick(random), pick(random), pick(random), pick(random));
        q.normalize();
        return q;
    };
    std::vector<std::vector<Matrix4f>> matrices;
    std::vector<std::vector<Quaternionf>> quaternions;
    std::string input;
    for (int c = 0; c < 8; ++c) {
        auto& ms = matrices.emplace_back();
        auto& qs = quaternions.emplace_back();
        for (int i = 0; i < 3; ++i) {
            ms.push_back(matrix());
            qs.push_back(quaternion());
            // Column-major, as stored; quaternions x, y, z, w.
            input += numbers(Eigen::Map<const Eigen::VectorXf>(ms.back().data(), 16));
            input += numbers(qs.back().coeffs());
        }
        input += "\n";
    }
    const std::string script =
        "import sys\nimport numpy as np\nfrom scipy.spatial.transform import Rotation as R\n"
        "for line in open(sys.argv[1]):\n"
        "    v = np.array([float(t) for t in line.split()], dtype=np.float64).reshape(3, 20)\n"
        "    ms = [v[i, :16].reshape(4, 4).T for i in range(3)]\n"
        "    qs = [R.from_quat(v[i, 16:]) for i in range(3)]\n"
        "    m = ms[0] @ ms[1] @ ms[2]\n"
        "    q = (qs[0] * qs[1] * qs[2]).as_quat()\n"
        "    pair = (qs[0] * qs[1]).as_quat()\n"
        "    print(' '.join('%.9g' % t for t in list(m.T.flatten()) + list(q) + list(pair)))\n";
    std::istringstream output(python(script, input));
    for (std::size_t c = 0; c < matrices.size(); ++c) {
        std::vector<float> reference(24);
        for (auto& r : reference) ASSERT_TRUE(output >> r) << "no Python output";
        const auto& ms = matrices[c];
        const auto& qs = quaternions[c];
        const Matrix4f product = std::get<Matrix4f>(run_node("MultMatrix4f", {ms[0], ms[1], ms[2]}));
        const Matrix4f binary = std::get<Matrix4f>(run_node("MultMatrix4fBinary", {ms[0], ms[1]}));
        const Matrix4f expected = Eigen::Map<const Matrix4f>(reference.data());
        EXPECT_LT((product - expected).cwiseAbs().maxCoeff(), 1e-4f) << c;
        EXPECT_LT((binary - Matrix4f(ms[0] * ms[1])).cwiseAbs().maxCoeff(), 1e-5f) << c;
        const auto close_up_to_sign = [](const Eigen::Vector4f& a, const float* b) {
            const Eigen::Vector4f r(b[0], b[1], b[2], b[3]);
            return std::min((a - r).cwiseAbs().maxCoeff(), (a + r).cwiseAbs().maxCoeff()) < 1e-5f;
        };
        const Quaternionf q = std::get<Quaternionf>(run_node("MultQuaternion", {qs[0], qs[1], qs[2]}));
        EXPECT_TRUE(close_up_to_sign(q.coeffs(), reference.data() + 16)) << c;
        const Quaternionf pair = std::get<Quaternionf>(run_node("MultQuaternionBinary", {qs[0], qs[1]}));
        EXPECT_TRUE(close_up_to_sign(pair.coeffs(), reference.data() + 20)) << c;
    }
    // A translation times a rotation turns a point first, then moves it.
    Matrix4f translation = Matrix4f::Identity();
    translation.topRightCorner<3, 1>() = Vector3f(1, 2, 3);
    Matrix4f rotation = Matrix4f::Identity();
    rotation.topLeftCorner<3, 3>() = Eigen::AngleAxisf(pi_f / 2, Vector3f::UnitZ()).toRotationMatrix();
    const Matrix4f tr = std::get<Matrix4f>(run_node("MultMatrix4f", {translation, rotation}));
    const Eigen::Vector4f moved = tr * Eigen::Vector4f(1, 0, 0, 1);
    EXPECT_LT((moved - Eigen::Vector4f(1, 3, 3, 1)).norm(), 1e-6f);
    // Swapping the ports of two quarter turns about X and Y changes the product.
    const Quaternionf x(Eigen::AngleAxisf(pi_f / 2, Vector3f::UnitX()));
    const Quaternionf y(Eigen::AngleAxisf(pi_f / 2, Vector3f::UnitY()));
    const auto xy = std::get<Quaternionf>(run_node("MultQuaternionBinary", {x, y}));
    const auto yx = std::get<Quaternionf>(run_node("MultQuaternionBinary", {y, x}));
    EXPECT_LT((xy.coeffs() - (x * y).coeffs()).norm(), 1e-6f);
    EXPECT_GT((xy.coeffs() - yx.coeffs()).norm(), 0.5f);
    // Never normalised: two quaternions of norm 2 give norm 4.
    const Quaternionf two(2.f * Quaternionf(Eigen::AngleAxisf(0.3f, Vector3f(1, 2, 3).normalized())).coeffs());
    const Quaternionf other(2.f * y.coeffs());
    EXPECT_NEAR(std::get<Quaternionf>(run_node("MultQuaternion", {two, other})).norm(), 4.f, 1e-5f);
}

TEST(RigNodeMathOperations, RotationProductsPassThroughMatrices) {
    const math::Rotation a(Vector3f(0.3f, -0.2f, 1.1f)), b(Vector3f(-0.7f, 0.4f, 0.2f));
    const auto product = std::get<math::Rotation>(run_node("MultRotationBinary", {a, b}));
    EXPECT_TRUE(product.toRotationMatrix().isApprox(a.toRotationMatrix() * b.toRotationMatrix(), 1e-5f));
    const auto array = std::get<math::Rotation>(run_node("MultRotation", {a, b}));
    EXPECT_TRUE(array.toRotationMatrix().isApprox(a.toRotationMatrix() * b.toRotationMatrix(), 1e-5f));
    // One item with angles outside the conversion's range comes back in canonical angles.
    const math::Rotation wide(Vector3f(-2.5f, 4.f, 7.f));
    const auto canonical = std::get<math::Rotation>(run_node("MultRotation", {wide}));
    EXPECT_TRUE(canonical.toRotationMatrix().isApprox(wide.toRotationMatrix(), 1e-5f));
    EXPECT_NE(canonical.angles(), wide.angles());
    EXPECT_GE(canonical.angles().x(), 0.f);
    EXPECT_LE(canonical.angles().cwiseAbs().maxCoeff(), pi_f + 1e-6f);
}

}  // namespace
}  // namespace rig_node_test
