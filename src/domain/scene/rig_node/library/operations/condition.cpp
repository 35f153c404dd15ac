#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "common/vector3b.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

// Passes first or second on as stored, by isFirst.
template <class T>
struct If {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<bool>, isFirst), (input_t<T>, first), (input_t<T>, second));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<T>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const T chosen = values(input.isFirst) ? T(values(input.first)) : T(values(input.second));
        values(output.result) = chosen;
    }
};

struct ConditionGreaterFloat {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, first), (input_t<float>, second));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<bool>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const bool greater = values(input.first) > values(input.second);
        values(output.result) = greater;
    }
};

void init_rig_nodes_condition(Registry& map) {
    register_node<If<float>, "IfFloat">(map);
    register_node<If<Eigen::Vector3f>, "IfVector3f">(map);
    register_node<If<common::Vector3b>, "IfVector3b">(map);
    register_node<If<math::Rotation>, "IfRotation">(map);
    register_node<If<Eigen::Quaternionf>, "IfQuaternion">(map);
    register_node<ConditionGreaterFloat, "ConditionGreaterFloat">(map);
}

}  // namespace domain::scene::rig_node::library
