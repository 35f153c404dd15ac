#include "domain/scene/rig_node/library/geometry3d.h"

#include <cmath>

#include "common/math/geometry/intersections.h"
#include "common/math/geometry/vector_operations.h"
#include "common/math/vector_utils.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Vector3f;

struct ProjectOnBasicPlane {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, vector), (input_t<Vector3f>, planeNormal));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, projection));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f p = common::projectVectorOnBasicPlane(values(input.planeNormal), values(input.vector));
        values(output.projection) = p;
    }
};

struct ScaleVectorToLength {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, vector), (input_t<float>, length));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f& v = values(input.vector);
        const float s = v.squaredNorm();
        const Vector3f direction = s > 0.f ? Vector3f(v / std::sqrt(s)) : v;
        const Vector3f r = direction * values(input.length);
        values(output.result) = r;
    }
};

struct ProjectOnPlane {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, point), (input_t<Vector3f>, planeNormal),
                                 (input_t<Vector3f>, planePoint));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, projection));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f& point = values(input.point);
        const Vector3f& normal = values(input.planeNormal);
        const float d = normal.dot(point) - normal.dot(values(input.planePoint));
        const Vector3f p = point - normal * d;
        values(output.projection) = p;
    }
};

struct RaySphereIntersection {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (RayInput, ray), (input_t<Vector3f>, sphereCenter),
                                 (input_t<float>, sphereRadius), (input_t<Vector3f>, defaultValue));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, intersection));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto hit = math::raySphereIntersection(input.ray.mathValue(values), values(input.sphereCenter),
                                                     values(input.sphereRadius));
        // The fallback is read only on a miss.
        const Vector3f p = hit ? *hit : values(input.defaultValue);
        values(output.intersection) = p;
    }
};

struct RayPlaneIntersection {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (RayInput, ray), (input_t<Vector3f>, planePoint),
                                 (input_t<Vector3f>, planeNormal), (input_t<Vector3f>, defaultValue));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, intersection));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f& normal = values(input.planeNormal);
        const math::Plane plane(normal, -normal.dot(values(input.planePoint)));
        const auto hit = math::rayPlaneIntersection(input.ray.mathValue(values), plane);
        const Vector3f p = hit ? *hit : values(input.defaultValue);
        values(output.intersection) = p;
    }
};

struct SpheresIntersectionSafe {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (SphereInput, firstSphere), (SphereInput, secondSphere));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (Circle3dOutput, circle));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const auto circle = math::spheresIntersectionExtended(input.firstSphere.mathValue(values),
                                                              input.secondSphere.mathValue(values));
        if (circle) {
            output.circle.apply(*circle, values);
        } else {
            math::Circle3d fallback;
            fallback.center = Vector3f::Zero();
            fallback.radius = 0.f;
            fallback.normal = Vector3f::UnitX();
            output.circle.apply(fallback, values);
        }
    }
};

struct FromDipoleCoordinates {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<float>, alpha), (input_t<float>, beta),
                                 (input_t<Vector3f>, sphereZeroPoint), (input_t<Vector3f>, additionalDirection));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, direction));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f d = math::directionFromDipole(Eigen::Vector2f(values(input.alpha), values(input.beta)),
                                                     values(input.sphereZeroPoint), values(input.additionalDirection));
        values(output.direction) = d;
    }
};

struct ToDipoleCoordinates {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, direction), (input_t<Vector3f>, sphereZeroPoint),
                                 (input_t<Vector3f>, additionalDirection));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, alpha), (output_t<float>, beta));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Eigen::Vector2f angles = math::dipoleCoordinatesFromDirection(
            values(input.direction), values(input.sphereZeroPoint), values(input.additionalDirection));
        values(output.alpha) = angles.x();
        values(output.beta) = angles.y();
    }
};

}  // namespace

void init_rig_nodes_geometry3d(Registry& map) {
    register_node<ProjectOnBasicPlane, "ProjectOnBasicPlane">(map);
    register_node<ScaleVectorToLength, "ScaleVectorToLength">(map);
    register_node<ProjectOnPlane, "ProjectOnPlane">(map);
    register_node<RaySphereIntersection, "RaySphereIntersection">(map);
    register_node<RayPlaneIntersection, "RayPlaneIntersection">(map);
    register_node<SpheresIntersectionSafe, "SpheresIntersectionSafe">(map);
    register_node<FromDipoleCoordinates, "FromDipoleCoordinates">(map);
    register_node<ToDipoleCoordinates, "ToDipoleCoordinates">(map);
}

}  // namespace domain::scene::rig_node::library
