#include <Eigen/Core>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/correct_finger_impl.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Matrix4f;

struct CorrectJointsFinger {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<bool>, opposite), (input_t<float>, offset),
                                 (input_t<Matrix4f>, DriverA), (input_t<Matrix4f>, DriverB));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, OutMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix4f m = detail::correct_finger_impl(values(input.opposite), values(input.offset),
                                                       values(input.DriverA), values(input.DriverB));
        values(output.OutMatrix4f) = m;
    }
};

struct CorrectJointsFinger2 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<bool>, opposite), (input_t<bool>, negateAxises),
                                 (input_t<int>, rotateAxis), (input_t<float>, offset), (input_t<Matrix4f>, DriverA),
                                 (input_t<Matrix4f>, DriverB));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Matrix4f>, OutMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Matrix4f m =
            detail::correct_finger_impl2(values(input.opposite), values(input.negateAxises), values(input.rotateAxis),
                                         values(input.offset), values(input.DriverA), values(input.DriverB));
        values(output.OutMatrix4f) = m;
    }
};

void init_rig_nodes_correct_finger(Registry& map) {
    register_node<CorrectJointsFinger, "CorrectJointsFinger">(map);
}

void init_rig_nodes_correct_finger2(Registry& map) {
    register_node<CorrectJointsFinger2, "CorrectJointsFinger2">(map);
}

}  // namespace domain::scene::rig_node::library
