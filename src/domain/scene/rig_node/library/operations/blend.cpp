#include <cmath>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "common/math/rotation_utils.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/operations/slerp.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

template <class T>
struct BlendPorts {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, value), (input_t<T>, a), (input_t<T>, b));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<T>, result));
    };
};

}  // namespace

struct BlendFloat : BlendPorts<float> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float t = values(input.value);
        const float a = values(input.a);
        const float b = values(input.b);
        auto& result = values(output.result);
        // Selection first, then std::lerp's rules: exact ends, never passing b.
        if (t < 0.f) {
            result = a;
        } else if (t > 1.f) {
            result = b;
        } else {
            result = std::lerp(a, b, t);
        }
    }
};

struct BlendRotation : BlendPorts<math::Rotation> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float t = values(input.value);
        const Eigen::Quaternionf p = values(input.a).toQuaternion();
        const Eigen::Quaternionf q = values(input.b).toQuaternion();
        values(output.result) = slerpStep(p, q, t);
    }
};

struct BlendQuaternion : BlendPorts<Eigen::Quaternionf> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float t = values(input.value);
        const Eigen::Quaternionf& p = values(input.a);
        const Eigen::Quaternionf& q = values(input.b);
        values(output.result) = slerpStep(p, q, t);
    }
};

struct BlendVector3 : BlendPorts<Eigen::Vector3f> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float t = values(input.value);
        const Eigen::Vector3f a = values(input.a);
        const Eigen::Vector3f& b = values(input.b);
        const Eigen::Quaternionf r = slerpStep(Eigen::Quaternionf::Identity(), math::getFromTwoVectors(a, b), t);
        const Eigen::Vector3f u = r.vec();
        const Eigen::Vector3f k = 2.f * u.cross(a);
        values(output.result) = a + r.w() * k + u.cross(k);
    }
};

void init_rig_nodes_blend(Registry& map) {
    register_node<BlendFloat, "BlendFloat">(map);
    register_node<BlendRotation, "BlendRotation">(map);
    register_node<BlendQuaternion, "BlendQuaternion">(map);
    register_node<BlendVector3, "BlendVector3">(map);
}

}  // namespace domain::scene::rig_node::library
