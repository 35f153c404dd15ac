#include <Eigen/Core>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"
#include "domain/scene/rig_node/library/untwist_impl.h"

namespace domain::scene::rig_node::library {

struct UnTwistFor2SkelSolution {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, Weight), (input_t<float>, Roll), (input_t<int>, Axis),
                                 (input_t<bool>, NegateRoot), (input_t<Eigen::Matrix4f>, RootMatrix),
                                 (input_t<Eigen::Matrix4f>, Matrix));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Eigen::Matrix4f>, OutMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float weight = values(input.Weight);
        const float roll = values(input.Roll);
        const int axis = values(input.Axis);
        const bool negateRoot = values(input.NegateRoot);
        const Eigen::Matrix4f root = values(input.RootMatrix);
        const Eigen::Matrix4f matrix = values(input.Matrix);
        values(output.OutMatrix4f) = untwist(weight, roll, axis, negateRoot, root, matrix);
    }
};

struct BreakMatrix {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Eigen::Matrix4f>, inMatrix4f));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Eigen::Matrix4f>, outMatrix4f));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Eigen::Matrix4f m = values(input.inMatrix4f);
        values(output.outMatrix4f) = m;
    }
};

void init_rig_nodes_untwist_for_2_skel(Registry& map) {
    register_node<UnTwistFor2SkelSolution, "UnTwistFor2SkelSolution">(map);
}

void init_rig_nodes_break_matrix(Registry& map) {
    register_node<BreakMatrix, "BreakMatrix">(map);
}

}  // namespace domain::scene::rig_node::library
