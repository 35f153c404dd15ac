#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/matrix_utils.h"
#include "common/physics/inertia.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Vector3f;

namespace {

// The body sits half the unit's segment away from position.
Vector3f bodyPosition(const Vector3f& position, const Vector3f& mainPoint, const Vector3f& directionPoint) {
    return position + 0.5f * (directionPoint - mainPoint);
}

}  // namespace

struct RigidBodyDataByRiggingUnit {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, position), (input_t<Vector3f>, mainPointPosition),
                                 (input_t<Vector3f>, directionPosition));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, rbPosition));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f p =
            bodyPosition(values(input.position), values(input.mainPointPosition), values(input.directionPosition));
        values(output.rbPosition) = p;
    }
};

struct RigidBodyDataByRiggingUnitQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, position), (input_t<Vector3f>, mainPointPosition),
                                 (input_t<Vector3f>, directionPosition), (input_t<Eigen::Quaternionf>, rotation),
                                 (input_t<float>, rbWidth));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, rbPosition), (output_t<Vector3f>, principalMoments));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f position = values(input.position);
        const Vector3f mainPoint = values(input.mainPointPosition);
        const Vector3f directionPoint = values(input.directionPosition);
        const Eigen::Quaternionf rotation = values(input.rotation);
        const float width = values(input.rbWidth);
        const Eigen::Matrix3f world = common::getTensorOfInertia(mainPoint, directionPoint - mainPoint, 1.f, width);
        // Moments first: a failing position slot leaves them written.
        values(output.principalMoments) = common::getM3fDiag(common::getLocalInertiaTensor(world, rotation));
        values(output.rbPosition) = bodyPosition(position, mainPoint, directionPoint);
    }
};

void init_rig_nodes_rig_tool(Registry& map) {
    register_node<RigidBodyDataByRiggingUnit, "RigidBodyDataByRiggingUnit">(map);
    register_node<RigidBodyDataByRiggingUnitQuaternion, "RigidBodyDataByRiggingUnitQuaternion">(map);
}

}  // namespace domain::scene::rig_node::library
