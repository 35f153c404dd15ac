#include <Eigen/Core>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

struct RemapValue {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, value), (input_t<float>, a), (input_t<float>, b),
                                 (input_t<float>, c), (input_t<float>, d));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float value = values(input.value);
        const float a = values(input.a), b = values(input.b), c = values(input.c), d = values(input.d);
        float result;
        if (value < a) {
            result = c;
        } else if (value > b) {
            result = d;
        } else {
            result = c + ((value - a) * (d - c)) / (b - a);
        }
        values(output.result) = result;
    }
};

struct Clamp {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, value), (input_t<float>, a), (input_t<float>, b));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float value = values(input.value);
        const float a = values(input.a), b = values(input.b);
        // The lower bound is tested first, so a > b yields a below a and b elsewhere.
        values(output.result) = value < a ? a : (value > b ? b : value);
    }
};

struct Reverse {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, value));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result) = 1.f - values(input.value);
    }
};

struct Distance {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Eigen::Vector3f>, first), (input_t<Eigen::Vector3f>, second));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float distance = (values(input.first) - values(input.second)).norm();
        values(output.result) = distance;
    }
};

void init_rig_nodes_math(Registry& map) {
    register_node<RemapValue, "RemapValue">(map);
    register_node<Clamp, "Clamp">(map);
    register_node<Reverse, "Reverse">(map);
    register_node<Distance, "Distance">(map);
}

}  // namespace domain::scene::rig_node::library
