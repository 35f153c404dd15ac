#pragma once

// The port groups of the geometry nodes: a ray, a sphere, and a circle written out.

#include <Eigen/Core>

#include "common/math/geometry/circle.h"
#include "common/math/geometry/ray.h"
#include "common/math/geometry/sphere.h"
#include "domain/scene/rig_node/generator.h"

namespace domain::scene::rig_node::library {

struct RayInput {
    BOOST_HANA_DEFINE_STRUCT(RayInput, (input_t<Eigen::Vector3f>, origin), (input_t<Eigen::Vector3f>, direction));

    // Origin first; the direction as given, not normalised.
    math::Ray mathValue(const at& values) const {
        math::Ray ray;
        ray.origin = values(origin);
        ray.direction = values(direction);
        return ray;
    }
};

struct SphereInput {
    BOOST_HANA_DEFINE_STRUCT(SphereInput, (input_t<Eigen::Vector3f>, center), (input_t<float>, radius));

    math::Sphere mathValue(const at& values) const {
        math::Sphere sphere;
        sphere.center = values(center);
        sphere.radius = values(radius);
        return sphere;
    }
};

struct Circle3dOutput {
    BOOST_HANA_DEFINE_STRUCT(Circle3dOutput, (output_t<Eigen::Vector3f>, center), (output_t<float>, radius),
                             (output_t<Eigen::Vector3f>, planeNormal));

    // Center, radius and plane normal, in this order.
    void apply(const math::Circle3d& circle, const at& values) const {
        values(center) = circle.center;
        values(radius) = circle.radius;
        values(planeNormal) = circle.normal;
    }
};

}  // namespace domain::scene::rig_node::library
