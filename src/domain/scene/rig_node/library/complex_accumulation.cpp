#include "domain/scene/rig_node/library/complex_accumulation.h"

#include <Eigen/Core>

#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

template <class T>
T zero() {
    if constexpr (std::is_same_v<T, float>) {
        return 0.f;
    } else {
        return T::Zero();
    }
}

// Sum of weight_i · element_i over the sum of weight_i, in item order from zero; weights are
// taken as they are, and a zero total gives the IEEE quotient.
template <class T>
struct WeightedAverage {
    using element_type = TypeWithWeight<T>;
    using result_type = T;
    T operator()(std::span<const element_type> operands, const at& values) const {
        float total = 0.f;
        T sum = zero<T>();
        for (const auto& operand : operands) {
            const float weight = values(operand.weight);
            total += weight;
            sum += weight * values(operand.element);
        }
        return T(sum / total);
    }
};

// Sum of the elements over their count; no elements give 0 / 0.
template <class T>
struct StandardAverage {
    using element_type = input_t<T>;
    using result_type = T;
    T operator()(std::span<const element_type> operands, const at& values) const {
        T sum = zero<T>();
        for (const auto& operand : operands) sum += values(operand);
        return T(sum / static_cast<float>(operands.size()));
    }
};

}  // namespace

void init_rig_nodes_complex_accumulation(Registry& map) {
    register_node<VectorOperation<WeightedAverage<float>>, "WeightedAverageFloat">(map);
    register_node<VectorOperation<WeightedAverage<Eigen::Vector3f>>, "WeightedAverageVector3f">(map);
    register_node<VectorOperation<StandardAverage<float>>, "AverageFloat">(map);
    register_node<VectorOperation<StandardAverage<Eigen::Vector3f>>, "AverageVector3f">(map);
}

}  // namespace domain::scene::rig_node::library
