#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/vector3b.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Vector3f;

namespace {

template <class Result>
struct TwoVectors {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, v1), (input_t<Vector3f>, v2));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Result>, result));
    };
};

template <class Result>
struct OneVector {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Result>, result));
    };
};

}  // namespace

struct VectorCross : TwoVectors<Vector3f> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f r = values(input.v1).cross(values(input.v2));
        values(output.result) = r;
    }
};

struct VectorDot : TwoVectors<float> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float r = values(input.v1).dot(values(input.v2));
        values(output.result) = r;
    }
};

struct VectorNormalize : OneVector<Vector3f> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result) = values(input.value).normalized();
    }
};

struct VectorLength : OneVector<float> {
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result) = values(input.value).norm();
    }
};

struct VectorMultFloat {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, vector), (input_t<float>, floatValue));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f r = values(input.vector) * values(input.floatValue);
        values(output.result) = r;
    }
};

struct ClampVector3f {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, value), (input_t<Vector3f>, min), (input_t<Vector3f>, max),
                                 (input_t<common::Vector3b>, minApply), (input_t<common::Vector3b>, maxApply));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        // Component by component, each written before the next is read: the result may share
        // its data with an input.
        for (int i = 0; i < 3; ++i) {
            const float value = values(input.value)[i];
            float r = value;
            if (value < values(input.min)[i] && values(input.minApply)[i]) {
                r = values(input.min)[i];
            } else if (value > values(input.max)[i] && values(input.maxApply)[i]) {
                r = values(input.max)[i];
            }
            values(output.result)[i] = r;
        }
    }
};

void init_rig_nodes_vector(Registry& map) {
    register_node<VectorCross, "VectorCross">(map);
    register_node<VectorDot, "VectorDot">(map);
    register_node<VectorNormalize, "VectorNormalize">(map);
    register_node<VectorLength, "VectorLength">(map);
    register_node<VectorMultFloat, "VectorMultFloat">(map);
    register_node<ClampVector3f, "ClampVector3f">(map);
}

}  // namespace domain::scene::rig_node::library
