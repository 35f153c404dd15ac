#include <Eigen/Core>

#include "common/math/matrix_utils.h"
#include "common/math/rotation.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Vector3f;
using Eigen::Vector4f;

struct FloatsToVector3 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, x), (input_t<float>, y), (input_t<float>, z));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f v(values(input.x), values(input.y), values(input.z));
        values(output.result) = v;
    }
};

struct FloatsToVector4 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, x), (input_t<float>, y), (input_t<float>, z),
                                 (input_t<float>, q));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector4f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector4f v(values(input.x), values(input.y), values(input.z), values(input.q));
        values(output.result) = v;
    }
};

struct Vector3ToVector4 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, value), (input_t<float>, q));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector4f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        auto& result = values(output.result);
        result = common::getVector4fFromVector3f(values(input.value));
        result[3] = values(input.q);
    }
};

struct Vector4ToVector3 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector4f>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result) = common::getVector3fFromVector4f(values(input.value));
    }
};

struct Vector3ToFloats {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, x), (output_t<float>, y), (output_t<float>, z));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f v = values(input.value);
        values(output.x) = v.x();
        values(output.y) = v.y();
        values(output.z) = v.z();
    }
};

struct Vector4ToFloats {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector4f>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, x), (output_t<float>, y), (output_t<float>, z),
                                 (output_t<float>, q));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector4f v = values(input.value);
        values(output.x) = v[0];
        values(output.y) = v[1];
        values(output.z) = v[2];
        values(output.q) = v[3];
    }
};

struct Vector3ToRotation {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<math::Rotation>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result) = math::Rotation(Vector3f(values(input.value)));
    }
};

struct RotationToVector3 {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<math::Rotation>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result) = Vector3f(values(input.value).angles());
    }
};

struct FloatsToRotation {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, x), (input_t<float>, y), (input_t<float>, z));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<math::Rotation>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f angles(values(input.x), values(input.y), values(input.z));
        values(output.result) = math::Rotation(angles);
    }
};

struct RotationToFloats {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<math::Rotation>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, x), (output_t<float>, y), (output_t<float>, z));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f angles = values(input.value).angles();
        values(output.x) = angles.x();
        values(output.y) = angles.y();
        values(output.z) = angles.z();
    }
};

void init_rig_nodes_conversion(Registry& map) {
    register_node<FloatsToVector3, "FloatsToVector3">(map);
    register_node<FloatsToVector4, "FloatsToVector4">(map);
    register_node<Vector3ToVector4, "Vector3ToVector4">(map);
    register_node<Vector4ToVector3, "Vector4ToVector3">(map);
    register_node<Vector3ToFloats, "Vector3ToFloats">(map);
    register_node<Vector4ToFloats, "Vector4ToFloats">(map);
    register_node<Vector3ToRotation, "Vector3ToRotation">(map);
    register_node<RotationToVector3, "RotationToVector3">(map);
    register_node<FloatsToRotation, "FloatsToRotation">(map);
    register_node<RotationToFloats, "RotationToFloats">(map);
}

}  // namespace domain::scene::rig_node::library
