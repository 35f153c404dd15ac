#include <cmath>

#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

// The single-precision library functions, addressable as template arguments.
float sin_f(float x) {
    return std::sin(x);
}
float cos_f(float x) {
    return std::cos(x);
}
float tan_f(float x) {
    return std::tan(x);
}
float acos_f(float x) {
    return std::acos(x);
}
float asin_f(float x) {
    return std::asin(x);
}
float atan_f(float x) {
    return std::atan(x);
}
float log_f(float x) {
    return std::log(x);
}
float exp_f(float x) {
    return std::exp(x);
}
float floor_f(float x) {
    return std::floor(x);
}
float ceil_f(float x) {
    return std::ceil(x);
}

// result = F(in); out-of-domain inputs give the IEEE results.
template <float (*F)(float)>
struct DierctAction {
    using argument_type = float;
    using result_type = float;
    float operator()(float in) const { return F(in); }
};

// result = 1 / F(in), one single-precision division.
template <float (*F)(float)>
struct SecAction {
    using argument_type = float;
    using result_type = float;
    float operator()(float in) const { return 1.f / F(in); }
};

}  // namespace

void init_rig_nodes_trigonometry_math_operations(Registry& map) {
    register_node<UnaryOperation<DierctAction<sin_f>>, "SinFloat">(map);
    register_node<UnaryOperation<DierctAction<cos_f>>, "CosFloat">(map);
    register_node<UnaryOperation<DierctAction<tan_f>>, "TanFloat">(map);
    register_node<UnaryOperation<DierctAction<acos_f>>, "ArcCosFloat">(map);
    register_node<UnaryOperation<DierctAction<asin_f>>, "ArcSinFloat">(map);
    register_node<UnaryOperation<DierctAction<atan_f>>, "ArcTanFloat">(map);
    register_node<UnaryOperation<SecAction<sin_f>>, "CosecFloat">(map);
    register_node<UnaryOperation<SecAction<cos_f>>, "SecFloat">(map);
    register_node<UnaryOperation<SecAction<tan_f>>, "CotanFloat">(map);
    register_node<UnaryOperation<DierctAction<log_f>>, "LogFloat">(map);
    register_node<UnaryOperation<DierctAction<exp_f>>, "ExpFloat">(map);
    register_node<UnaryOperation<DierctAction<floor_f>>, "FloorFloat">(map);
    register_node<UnaryOperation<DierctAction<ceil_f>>, "CeilFloat">(map);
}

}  // namespace domain::scene::rig_node::library
