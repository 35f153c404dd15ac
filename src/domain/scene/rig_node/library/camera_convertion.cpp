#include <array>
#include <cmath>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

// The ratio used wherever a ratio is missing or not positive.
constexpr float default_ratio = 16.f / 9.f;

// (width, height) per preset code; code 0 (custom) is never read.
constexpr std::array<std::array<float, 2>, 10> presets{{
    {0.f, 0.f},
    {16.f, 9.f},
    {4.f, 3.f},
    {16.f, 10.f},
    {3.f, 2.f},
    {1.85f, 1.f},
    {2.39f, 1.f},
    {1.f, 1.f},
    {4.f, 5.f},
    {9.f, 16.f},
}};

// size / (2·tan(angle / 2)) and 2·atan(size / (2·f)): the pinhole relations.
double focal(double size, double angle) {
    return size / (2.0 * std::tan(angle * 0.5));
}
double angle_of(double size, double f) {
    return 2.0 * std::atan(size / (2.0 * f));
}
float focal_f(float size, float angle) {
    return size / (2.f * std::tan(angle * 0.5f));
}
float angle_of_f(float size, float f) {
    return 2.f * std::atan(size / (2.f * f));
}

// A zero or negative ratio falls back to 16/9; NaN passes through.
float positive_or_default(float r) {
    return r <= 0.f ? default_ratio : r;
}

}  // namespace

// The first three convert in double precision and store floats.
struct Fov2AovFlength {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, field_of_view), (input_t<float>, aspect_ratio_height),
                                 (input_t<float>, aspect_ratio_width));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, angle_of_view), (output_t<float>, focal_length));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const double f = focal(values(input.aspect_ratio_height), values(input.field_of_view));
        values(output.focal_length) = static_cast<float>(f);
        values(output.angle_of_view) = static_cast<float>(angle_of(values(input.aspect_ratio_width), f));
    }
};

struct Aov2FovFlength {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, angle_of_view), (input_t<float>, aspect_ratio_height),
                                 (input_t<float>, aspect_ratio_width));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, focal_length), (output_t<float>, field_of_view));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const double f = focal(values(input.aspect_ratio_width), values(input.angle_of_view));
        values(output.focal_length) = static_cast<float>(f);
        values(output.field_of_view) = static_cast<float>(angle_of(values(input.aspect_ratio_height), f));
    }
};

struct Flength2AovFov {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, focal_length), (input_t<float>, aspect_ratio_height),
                                 (input_t<float>, aspect_ratio_width));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, angle_of_view), (output_t<float>, field_of_view));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const double f = values(input.focal_length);
        values(output.angle_of_view) = static_cast<float>(angle_of(values(input.aspect_ratio_width), f));
        values(output.field_of_view) = static_cast<float>(angle_of(values(input.aspect_ratio_height), f));
    }
};

// The sensor conversions stay in single precision.
struct Vaov2HaovFlength {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, field_of_view), (input_t<float>, sensor_width),
                                 (input_t<float>, aspect_ratio_height), (input_t<float>, aspect_ratio_width));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, horizontal_aov), (output_t<float>, focal_length));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float sw = values(input.sensor_width);
        const float h = (values(input.aspect_ratio_height) * sw) / values(input.aspect_ratio_width);
        const float f = focal_f(h, values(input.field_of_view));
        values(output.focal_length) = f;
        values(output.horizontal_aov) = angle_of_f(sw, f);
    }
};

struct Haov2VaovFlength {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, horizontal_aov), (input_t<float>, sensor_width),
                                 (input_t<float>, aspect_ratio_height), (input_t<float>, aspect_ratio_width));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, field_of_view), (output_t<float>, focal_length));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float sw = values(input.sensor_width);
        const float f = focal_f(sw, values(input.horizontal_aov));
        values(output.focal_length) = f;
        const float h = (values(input.aspect_ratio_height) * sw) / values(input.aspect_ratio_width);
        values(output.field_of_view) = angle_of_f(h, f);
    }
};

struct Flength2HaovVaov {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, focal_length), (input_t<float>, sensor_width),
                                 (input_t<float>, aspect_ratio_height), (input_t<float>, aspect_ratio_width));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, horizontal_aov), (output_t<float>, field_of_view));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float f = values(input.focal_length);
        const float sw = values(input.sensor_width);
        values(output.horizontal_aov) = angle_of_f(sw, f);
        const float h = (values(input.aspect_ratio_height) * sw) / values(input.aspect_ratio_width);
        values(output.field_of_view) = angle_of_f(h, f);
    }
};

struct AspectPreset2Sensor {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<int>, aspect_preset), (input_t<float>, sensor_width),
                                 (input_t<float>, custom_aspect_ratio));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, aspect_ratio), (output_t<float>, sensor_height));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const int preset = values(input.aspect_preset);
        float r = default_ratio;
        if (preset == 0) {
            // The custom ratio is read only for the custom preset.
            r = values(input.custom_aspect_ratio);
        } else if (preset >= 1 && preset <= 9) {
            r = presets[static_cast<std::size_t>(preset)][0] / presets[static_cast<std::size_t>(preset)][1];
        }
        r = positive_or_default(r);
        values(output.aspect_ratio) = r;
        values(output.sensor_height) = values(input.sensor_width) / r;
    }
};

struct AspectRatio2SensorHeight {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, sensor_width), (input_t<float>, aspect_ratio));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, sensor_height), (output_t<float>, custom_aspect_ratio),
                                 (output_t<int>, aspect_preset));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float r = positive_or_default(values(input.aspect_ratio));
        values(output.sensor_height) = values(input.sensor_width) / r;
        values(output.custom_aspect_ratio) = r;
        values(output.aspect_preset) = 0;
    }
};

struct SensorHeight2AspectRatio {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, sensor_width), (input_t<float>, sensor_height));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, aspect_ratio), (output_t<float>, custom_aspect_ratio),
                                 (output_t<int>, aspect_preset));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const float sh = values(input.sensor_height);
        // The width is read only for a positive height; a NaN height takes the default too.
        const float r = sh > 0.f ? values(input.sensor_width) / sh : default_ratio;
        values(output.aspect_ratio) = r;
        values(output.custom_aspect_ratio) = r;
        values(output.aspect_preset) = 0;
    }
};

void init_rig_nodes_camera_convertion(Registry& map) {
    register_node<Fov2AovFlength, "Fov2AovFlength">(map);
    register_node<Aov2FovFlength, "Aov2FovFlength">(map);
    register_node<Flength2AovFov, "Flength2AovFov">(map);
    register_node<Vaov2HaovFlength, "Vaov2HaovFlength">(map);
    register_node<Haov2VaovFlength, "Haov2VaovFlength">(map);
    register_node<Flength2HaovVaov, "Flength2HaovVaov">(map);
    register_node<AspectPreset2Sensor, "AspectPreset2Sensor">(map);
    register_node<AspectRatio2SensorHeight, "AspectRatio2SensorHeight">(map);
    register_node<SensorHeight2AspectRatio, "SensorHeight2AspectRatio">(map);
}

}  // namespace domain::scene::rig_node::library
