#include "domain/scene/additive_layers/data_value_calc.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "domain/scene/model/access/data_value.h"
#include "scenecore/support/additive_world.h"

namespace {

using domain::scene::additive_layers::DataValueCalc;
using domain::scene::model::Data;
using Value = Data::Value;
using scene_test::AdditiveWorld;

constexpr std::size_t kFrame = 2;

// A world in full mode with one stacked layer of the given kind and weight.
struct CalcWorld : AdditiveWorld {
    CalcWorld(bool override, float weight) {
        if (override) {
            manager().addStackedOverrideLayer();
        } else {
            manager().addStackedDeltaLayer();
        }
        manager().setStackedLayerWeight(weight, 0);
    }
    template <class T>
    void put(domain::scene::model::Animation_frames& a, std::size_t type, const T& v) {
        domain::scene::model::values<T>(a.at(std::min(kFrame, a.size() - 1))).at(typeRank(type)) = v;
    }
    auto& result() { return manager().getResultAnimationNonConst(); }
    auto& previous() { return manager().getResultAnimationPreviousNonConst(); }
    auto& own() { return *manager().getStackedLayerNonConst(0).animation; }
    DataValueCalc::Slot slot(std::size_t type, Data::Lerp_mode lerp = Data::Lerp_mode::Linear) {
        DataValueCalc calc(manager(), 0);
        auto s = calc.slotOf(data(type));
        s.lerp = lerp;
        return s;
    }
};

float f(const std::optional<Value>& v) {
    return std::get<float>(v.value());
}

TEST(DataValueCalcTest, DeltaExamplesOfTheLinearFormulas) {
    CalcWorld w(false, 0.5f);
    w.put(w.result(), 2, 3.0f);
    w.put(w.previous(), 2, 1.0f);
    const DataValueCalc calc(w.manager(), 0);
    const auto s = w.slot(2);
    EXPECT_FLOAT_EQ(f(calc.calcDelta(s, kFrame, false)), 4.0f);
    w.put(w.own(), 2, 4.0f);
    w.put(w.result(), 2, 1.0f);
    EXPECT_FLOAT_EQ(f(calc.calcRes(s, kFrame)), 3.0f);
    w.put(w.result(), 2, 3.0f);
    EXPECT_FLOAT_EQ(f(calc.calcDelta(s, kFrame, true)), 1.0f);
}

TEST(DataValueCalcTest, OverrideExamplesAndFullWeight) {
    CalcWorld w(true, 0.25f);
    const auto s = w.slot(2);
    {
        const DataValueCalc calc(w.manager(), 0);
        w.put(w.result(), 2, 2.0f);
        w.put(w.own(), 2, 6.0f);
        EXPECT_FLOAT_EQ(f(calc.calcBlendRes(s, kFrame)), 3.0f);
        w.put(w.result(), 2, 3.0f);
        w.put(w.previous(), 2, 2.0f);
        EXPECT_FLOAT_EQ(f(calc.calcBlend(s, kFrame, false)), 6.0f);
        EXPECT_FLOAT_EQ(f(calc.calcBlend(s, kFrame, true)), 2.0f);
    }
    w.manager().setStackedLayerWeight(1.0f, 0);
    const DataValueCalc calc(w.manager(), 0);
    w.put(w.result(), 2, 3.0f);
    w.put(w.previous(), 2, 2.0f);
    w.put(w.own(), 2, 6.0f);
    EXPECT_FLOAT_EQ(f(calc.calcBlend(s, kFrame, false)), 3.0f);
    EXPECT_FALSE(calc.calcBlend(s, kFrame, true).has_value());
}

TEST(DataValueCalcTest, ZeroWeightNaNAndUnsupportedTypesGiveNoValue) {
    CalcWorld w(false, 0.0f);
    const DataValueCalc zero(w.manager(), 0);
    EXPECT_TRUE(zero.weightIsZeroForFrame(kFrame));
    EXPECT_FALSE(zero.calcRes(w.slot(2), kFrame).has_value());
    w.manager().setStackedLayerWeight(0.5f, 0);
    const DataValueCalc calc(w.manager(), 0);
    w.put(w.own(), 2, std::nanf(""));
    EXPECT_FALSE(calc.calcRes(w.slot(2), kFrame).has_value());
    EXPECT_FALSE(calc.calcRes(w.slot(3, Data::Lerp_mode::Empty), kFrame).has_value());
    for (std::size_t type : {0u, 1u, 8u, 9u, 10u}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(calc.isSupported(w.data(type)));
        EXPECT_FALSE(calc.calcRes(w.slot(type), kFrame).has_value());
        EXPECT_FALSE(calc.calcDelta(w.slot(type), kFrame, false).has_value());
        EXPECT_FALSE(calc.calcBlend(w.slot(type), kFrame, true).has_value());
        EXPECT_FALSE(calc.calcBlendRes(w.slot(type), kFrame).has_value());
    }
}

TEST(DataValueCalcTest, ShortLayerRepeatsItsLastFrame) {
    CalcWorld w(false, 1.0f);
    ASSERT_EQ(w.own().size(), 1u);
    domain::scene::model::values<float>(w.own().at(0)).at(w.typeRank(2)) = 5.0f;
    w.put(w.result(), 2, 1.0f);
    const DataValueCalc calc(w.manager(), 0);
    EXPECT_FLOAT_EQ(f(calc.calcRes(w.slot(2), kFrame)), 6.0f);
}

// Compose onto P, then extract from the result: the stored value comes back, and taking
// the layer off gives P again; for every composed type, in both kinds of layers.
TEST(DataValueCalcTest, ComposeThenExtractReturnsTheStoredValue) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    std::uniform_real_distribution<float> weights(0.1f, 0.9f);
    const auto near = [](const Value& a, const Value& b) {
        return std::visit(
            [&](const auto& x) -> bool {
                using T = std::decay_t<decltype(x)>;
                const auto& y = std::get<T>(b);
                if constexpr (std::is_same_v<T, float>) {
                    return std::abs(x - y) < 2e-3f;
                } else if constexpr (std::is_same_v<T, math::Rotation>) {
                    return std::abs(x.toQuaternion().dot(y.toQuaternion())) > 1.0f - 1e-5f;
                } else if constexpr (std::is_same_v<T, Eigen::Vector3f> || std::is_same_v<T, Eigen::Vector4f> ||
                                     std::is_same_v<T, Eigen::Matrix3f> || std::is_same_v<T, Eigen::Matrix4f>) {
                    return (x - y).cwiseAbs().maxCoeff() < 2e-3f;
                } else {
                    return false;
                }
            },
            a);
    };
    for (const bool override : {false, true}) {
        for (int round = 0; round < 6; ++round) {
            const float weight = weights(rng);
            CalcWorld w(override, weight);
            const DataValueCalc calc(w.manager(), 0);
            struct Case {
                std::size_t type;
                Data::Lerp_mode lerp;
                Value p;
                Value v;
            };
            const Eigen::Vector3f dir = Eigen::Vector3f(u(rng), u(rng), u(rng)).normalized();
            const Eigen::Vector3f perpendicular = dir.cross(Eigen::Vector3f(u(rng), u(rng), u(rng))).normalized();
            const std::vector<Case> cases{
                {2, Data::Lerp_mode::Linear, u(rng), u(rng)},
                {3, Data::Lerp_mode::Linear, Eigen::Vector3f::Random().eval(), Eigen::Vector3f::Random().eval()},
                {3, Data::Lerp_mode::Spherical, dir,
                 override ? Value(Eigen::Vector3f::Random().eval()) : Value(Eigen::Vector3f(perpendicular * 1.2f))},
                {4, Data::Lerp_mode::Linear, Eigen::Vector4f::Random().eval(), Eigen::Vector4f::Random().eval()},
                {5, Data::Lerp_mode::Linear, math::Rotation(Eigen::Vector3f(u(rng) / 4, u(rng) / 4, u(rng) / 4)),
                 math::Rotation(Eigen::Vector3f(u(rng) / 4, u(rng) / 4, u(rng) / 4))},
                {6, Data::Lerp_mode::Linear, Eigen::Matrix3f::Random().eval(), Eigen::Matrix3f::Random().eval()},
                {7, Data::Lerp_mode::Linear, Eigen::Matrix4f::Random().eval(), Eigen::Matrix4f::Random().eval()},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << "type " << c.type << " lerp " << int(c.lerp) << " override "
                                                << override << " w " << weight);
                const auto s = w.slot(c.type, c.lerp);
                const auto set = [&](auto& animation, const Value& value) {
                    domain::scene::model::access::data_value::setByTypeRank(
                        s.typeRank, s.type, animation.at(std::min(kFrame, animation.size() - 1)), value);
                };
                set(w.previous(), c.p);
                set(w.result(), c.p);
                set(w.own(), c.v);
                const auto r = override ? calc.calcBlendRes(s, kFrame) : calc.calcRes(s, kFrame);
                ASSERT_TRUE(r.has_value());
                set(w.result(), *r);
                const auto stored = override ? calc.calcBlend(s, kFrame, false) : calc.calcDelta(s, kFrame, false);
                ASSERT_TRUE(stored.has_value());
                EXPECT_TRUE(near(*stored, c.v));
                const auto below = override ? calc.calcBlend(s, kFrame, true) : calc.calcDelta(s, kFrame, true);
                ASSERT_TRUE(below.has_value());
                EXPECT_TRUE(near(*below, c.p));
            }
        }
    }
}

TEST(DataValueCalcTest, SphericalDeltaOfAntiparallelDirectionsTurnsByPi) {
    CalcWorld w(false, 0.5f);
    const DataValueCalc calc(w.manager(), 0);
    const auto s = w.slot(3, Data::Lerp_mode::Spherical);
    w.put(w.previous(), 3, Eigen::Vector3f(1, 0, 0));
    w.put(w.result(), 3, Eigen::Vector3f(-1, 0, 0));
    const auto v = std::get<Eigen::Vector3f>(calc.calcDelta(s, kFrame, false).value());
    EXPECT_NEAR(v.norm() * 0.5f, static_cast<float>(M_PI), 1e-3f);
    EXPECT_NEAR(v.x(), 0.0f, 1e-3f);
}

TEST(DataValueCalcTest, BaseLayerStoresAndGivesBackTheResult) {
    CalcWorld w(false, 0.5f);
    const DataValueCalc calc(w.manager(), -1);
    const auto s = w.slot(5);
    const math::Rotation r(Eigen::Vector3f(0.3f, -0.2f, 0.1f));
    w.put(w.result(), 5, r);
    const auto stored = std::get<math::Rotation>(calc.calcDelta(s, kFrame, false).value());
    EXPECT_GT(std::abs(stored.toQuaternion().dot(r.toQuaternion())), 1.0f - 1e-6f);
}

}  // namespace
