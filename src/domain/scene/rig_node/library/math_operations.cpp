#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

// 180 divided by the single-precision pi, rounded to single precision, so that pi_f maps
// to 180 exactly; one ulp below the float nearest to 180/pi.
constexpr float rad_to_deg = std::bit_cast<float>(std::uint32_t{0x42652EE0});
// The float nearest to pi/180.
constexpr float deg_to_rad = std::bit_cast<float>(std::uint32_t{0x3C8EFA35});

// Hamilton product a·b, b on the right; never normalised.
Eigen::Quaternionf hamilton(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b) {
    return Eigen::Quaternionf(a.w() * b.w() - a.x() * b.x() - a.y() * b.y() - a.z() * b.z(),
                              a.w() * b.x() + a.x() * b.w() + a.y() * b.z() - a.z() * b.y(),
                              a.w() * b.y() + a.y() * b.w() + a.z() * b.x() - a.x() * b.z(),
                              a.w() * b.z() + a.z() * b.w() + a.x() * b.y() - a.y() * b.x());
}

template <class T>
T multiply(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
        return hamilton(a, b);
    } else if constexpr (std::is_same_v<T, math::Rotation>) {
        return a * b;
    } else {
        return T(a * b);
    }
}

// 0 + o0 + o1 + ... in index order.
template <class T>
struct Summation {
    using element_type = input_t<T>;
    using result_type = T;
    T operator()(std::span<const element_type> operands, const at& values) const {
        T acc;
        if constexpr (std::is_same_v<T, float>) {
            acc = 0.f;
        } else {
            acc = T::Zero();
        }
        for (const auto& operand : operands) acc += values(operand);
        return acc;
    }
};

// 1 · o0 · o1 · ... with each operand on the right.
template <class T>
struct Multiplication {
    using element_type = input_t<T>;
    using result_type = T;
    T operator()(std::span<const element_type> operands, const at& values) const {
        T acc;
        if constexpr (std::is_same_v<T, float>) {
            acc = 1.f;
        } else if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
            acc = Eigen::Quaternionf(1.f, 0.f, 0.f, 0.f);
        } else if constexpr (std::is_same_v<T, math::Rotation>) {
            acc = math::Rotation();
        } else {
            acc = T::Identity();
        }
        for (const auto& operand : operands) {
            if constexpr (std::is_same_v<T, math::Rotation>) {
                acc *= values(operand);
            } else {
                acc = multiply(acc, values(operand));
            }
        }
        return acc;
    }
};

// F(first, second), first always the left operand.
template <class F, class T>
struct BinaryAction {
    using argument_type = T;
    using result_type = T;
    T operator()(const T& first, const T& second) const {
        if constexpr (std::is_same_v<F, std::multiplies<>>) {
            return multiply(first, second);
        } else {
            return T(F{}(first, second));
        }
    }
};

}  // namespace

// v · v.
struct FloatSqrAction {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, v));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, r));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float r = values(input.v) * values(input.v);
        values(output.r) = r;
    }
};

// powf(v, p): v the base, p the exponent.
struct FloatPowAction {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, v), (input_t<float>, p));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, r));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float r = std::pow(values(input.v), values(input.p));
        values(output.r) = r;
    }
};

// The correctly rounded square root.
struct FloatSqrtAction {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, v));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, r));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float r = std::sqrt(values(input.v));
        values(output.r) = r;
    }
};

// One multiplication per component by a factor.
template <class T, const float& Factor>
struct ScaleAction {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<T>, v));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<T>, r));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const T r = T(values(input.v) * Factor);
        values(output.r) = r;
    }
};

using Vector3fRadToDegAction = ScaleAction<Eigen::Vector3f, rad_to_deg>;
using Vector3fDegToRadAction = ScaleAction<Eigen::Vector3f, deg_to_rad>;
using FloatRadToDegAction = ScaleAction<float, rad_to_deg>;
using FloatDegToRadAction = ScaleAction<float, deg_to_rad>;

void init_rig_nodes_math_operations(Registry& map) {
    register_node<VectorOperation<Summation<float>>, "SumFloat">(map);
    register_node<VectorOperation<Summation<Eigen::Vector3f>>, "SumVector3f">(map);
    register_node<VectorOperation<Multiplication<float>>, "MultFloat">(map);
    register_node<VectorOperation<Multiplication<Eigen::Matrix4f>>, "MultMatrix4f">(map);
    register_node<VectorOperation<Multiplication<math::Rotation>>, "MultRotation">(map);
    register_node<VectorOperation<Multiplication<Eigen::Quaternionf>>, "MultQuaternion">(map);
    register_node<BinaryOperation<BinaryAction<std::plus<>, float>>, "SumFloatBinary">(map);
    register_node<BinaryOperation<BinaryAction<std::plus<>, Eigen::Vector3f>>, "SumVector3fBinary">(map);
    register_node<BinaryOperation<BinaryAction<std::multiplies<>, float>>, "MultFloatBinary">(map);
    register_node<BinaryOperation<BinaryAction<std::multiplies<>, Eigen::Matrix4f>>, "MultMatrix4fBinary">(map);
    register_node<BinaryOperation<BinaryAction<std::multiplies<>, math::Rotation>>, "MultRotationBinary">(map);
    register_node<BinaryOperation<BinaryAction<std::multiplies<>, Eigen::Quaternionf>>, "MultQuaternionBinary">(map);
    register_node<BinaryOperation<BinaryAction<std::minus<>, Eigen::Vector3f>>, "SubtractVector3f">(map);
    register_node<BinaryOperation<BinaryAction<std::minus<>, float>>, "SubtractFloat">(map);
    register_node<BinaryOperation<BinaryAction<std::divides<>, float>>, "DivideFloat">(map);
    register_node<FloatSqrAction, "FloatSqrAction">(map);
    register_node<FloatPowAction, "FloatPowAction">(map);
    register_node<FloatSqrtAction, "FloatSqrtAction">(map);
    register_node<Vector3fRadToDegAction, "Vector3fRadToDegAction">(map);
    register_node<Vector3fDegToRadAction, "Vector3fDegToRadAction">(map);
    register_node<FloatRadToDegAction, "FloatRadToDegAction">(map);
    register_node<FloatDegToRadAction, "FloatDegToRadAction">(map);
}

}  // namespace domain::scene::rig_node::library
