#include <span>

#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/rig_node/library/ik_spline_node.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;

// A chain along the spline through ps, each control point with its orientation.
struct IKSpline3 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (std::span<input_t<Vector3f>>, ps), (std::span<input_t<Quaternionf>>, qs),
                                 (std::span<input_t<float>>, ls));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (std::span<output_t<Vector3f>>, ps), (std::span<output_t<Quaternionf>>, qs));
    };

    static detail::Spline_lengths lengths_of(const Input& input, const Output& output) {
        return {input.ps.size(), input.qs.size(), input.ls.size(), output.ps.size(), output.qs.size()};
    }

    void operator()(const Input& input, const Output& output, const at& values) const {
        if (!lengths_of(input, output).consistent()) return;
        detail::run_ik_spline(input.ps, nullptr, input.qs, input.ls, output.ps, output.qs, values);
    }
};

}  // namespace

void init_rig_nodes_ik_spline_3(Registry& map) {
    detail::register_spline_node<IKSpline3, "IKSpline3">(map);
}

// The output joints follow the input bone lengths one for one.
void init_rig_dep_nodes_ik_spline_3(Dependency::Map& map) {
    auto& dependents = map["IKSpline3"]["ls"];
    dependents.emplace_back("ps", false);
    dependents.emplace_back("qs", false);
}

}  // namespace domain::scene::rig_node::library
