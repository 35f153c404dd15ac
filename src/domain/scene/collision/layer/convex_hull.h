#pragma once

#include <cstdint>
#include <vector>

#include <Eigen/Core>

namespace domain::scene::collision::layer {

// How a convex hull is built from a cloud of points.
struct HullSettings {
    // Points closer than this to the hull of the others are dropped (physics units, >= 0).
    float tolerance = 0.001f;
    // Largest rounding radius of the hull's edges and corners (physics units, >= 0).
    float max_convex_radius = 0.05f;
    // Largest distance by which the rounding may pull a corner inwards (physics units, >= 0).
    float max_error_convex_radius = 0.05f;
};

// One face of a hull: a convex polygon, counter-clockwise seen from outside.
struct HullFace {
    // Index of the face's first entry in ConvexHull::face_indices.
    std::uint16_t first = 0;
    // Number of corners of the face (at least 3).
    std::uint16_t count = 0;
};

// A convex hull with polygonal faces; coplanar triangles are merged into one face.
struct ConvexHull {
    // Most vertices a hull may have.
    static constexpr std::size_t max_vertices = 256;

    // Hull vertices in the input's frame (a subset of the input points).
    std::vector<Eigen::Vector3f> points;
    // Faces in order; their corners are in face_indices.
    std::vector<HullFace> faces;
    // Corner numbers into points, face after face.
    std::vector<std::uint8_t> face_indices;
    // Outward unit normal (xyz) and offset (w) of each face: normal . x + w = 0 on the face.
    std::vector<Eigen::Vector4f> planes;
    // Centre of mass of the solid hull, uniform density, in the input's frame.
    Eigen::Vector3f center_of_mass = Eigen::Vector3f::Zero();
    // Volume of the solid hull (physics units cubed).
    float volume = 0.0f;
    // Rounding radius: the shape is core_points grown by this radius.
    float convex_radius = 0.0f;
    // The hull shrunk by convex_radius; equals points when the radius is 0.
    std::vector<Eigen::Vector3f> core_points;
};

// Builds the convex hull of points. Throws common::ZvkException when the points are not finite,
// fewer than four, or span no volume (all on one plane, line or point).
ConvexHull buildConvexHull(const std::vector<Eigen::Vector3f>& points, const HullSettings& settings = {});

}  // namespace domain::scene::collision::layer
