#include <span>

#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/rig_node/library/ik_spline_node.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;

// A chain along the spline through P and a final point that carries no orientation.
struct IKSpline {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, last), (std::span<input_t<Vector3f>>, P),
                                 (std::span<input_t<Quaternionf>>, Q), (std::span<input_t<float>>, ls));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (std::span<output_t<Vector3f>>, P), (std::span<output_t<Quaternionf>>, Q));
    };

    static detail::Spline_lengths lengths_of(const Input& input, const Output& output) {
        return {input.P.size(), input.Q.size(), input.ls.size(), output.P.size(), output.Q.size()};
    }

    void operator()(const Input& input, const Output& output, const at& values) const {
        if (!lengths_of(input, output).consistent()) return;
        detail::run_ik_spline(input.P, &input.last, input.Q, input.ls, output.P, output.Q, values);
    }
};

}  // namespace

void init_rig_nodes_ik_spline(Registry& map) {
    detail::register_spline_node<IKSpline, "IKSpline">(map);
}

// The output joints follow the input bone lengths one for one.
void init_rig_dep_nodes_ik_spline(Dependency::Map& map) {
    auto& dependents = map["IKSpline"]["ls"];
    dependents.emplace_back("P", false);
    dependents.emplace_back("Q", false);
}

}  // namespace domain::scene::rig_node::library
