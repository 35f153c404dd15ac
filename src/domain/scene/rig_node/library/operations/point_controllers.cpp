#include <Eigen/Core>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

// The point at length from base_point towards point; base_point itself when they coincide.
struct ScaleVectorFromBasePoint {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Eigen::Vector3f>, base_point), (input_t<Eigen::Vector3f>, point),
                                 (input_t<float>, length));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Eigen::Vector3f>, corrected_point));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Eigen::Vector3f base = values(input.base_point);
        const Eigen::Vector3f d = (values(input.point) - base).normalized();
        const float length = values(input.length);
        values(output.corrected_point) = base + d * length;
    }
};

}  // namespace

void init_rig_nodes_point_controllers(Registry& map) {
    register_node<ScaleVectorFromBasePoint, "ScaleVectorFromBasePoint">(map);
}

}  // namespace domain::scene::rig_node::library
