#include "domain/scene/collision/acd_mesh.h"

#include <cstdint>

#include <Eigen/Geometry>
#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/collision/decomposition/convex_decomposer.h"
#include "domain/scene/collision/decomposition/triangle_soup.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/scene.h"

namespace domain::scene::collision {
namespace {

using decomposition::ConvexHull;

decomposition::DecompositionSettings toSettings(const ACDParameters& parameters) {
    decomposition::DecompositionSettings settings;
    settings.max_convex_hulls = parameters.max_convex_hulls;
    settings.resolution = parameters.resolution;
    settings.minimum_volume_percent_error_allowed = parameters.minimum_volume_percent_error_allowed;
    settings.max_recursion_depth = parameters.max_recursion_depth;
    settings.fill_mode = static_cast<decomposition::FillMode>(parameters.fill_mode);
    return settings;
}

decomposition::TriangleSoup toSoup(const common::geometry::Mesh& mesh) {
    std::vector<double> xyz;
    xyz.reserve(mesh.positions.size() * 3);
    for (const auto& p : mesh.positions) {
        xyz.insert(xyz.end(), {static_cast<double>(p.x()), static_cast<double>(p.y()), static_cast<double>(p.z())});
    }
    std::vector<std::uint32_t> indices;
    const std::size_t complete = mesh.vertices.size() / 3 * 3;
    indices.reserve(complete);
    for (std::size_t c = 0; c < complete; ++c) {
        const std::int32_t index = mesh.vertices[c].vertex_index;
        if (index < 0) {
            throw common::ZvkException(
                fmt::format("Convex decomposition: corner {} has the negative position index {}", c, index));
        }
        indices.push_back(static_cast<std::uint32_t>(index));
    }
    return decomposition::TriangleSoup::fromArrays(xyz, indices);
}

common::geometry::Mesh toGeometry(const ConvexHull& hull) {
    common::geometry::Mesh mesh;
    mesh.positions.reserve(hull.points.size());
    for (const auto& p : hull.points) {
        mesh.positions.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()),
                                    1.0f);
    }
    const Eigen::Vector3f centre = hull.center.cast<float>();
    mesh.normals.reserve(hull.triangles.size());
    mesh.vertices.reserve(hull.triangles.size() * 3);
    for (std::size_t t = 0; t < hull.triangles.size(); ++t) {
        const auto& tri = hull.triangles[t];
        const Eigen::Vector3f a = mesh.positions.at(tri[0]).head<3>();
        const Eigen::Vector3f b = mesh.positions.at(tri[1]).head<3>();
        const Eigen::Vector3f c = mesh.positions.at(tri[2]).head<3>();
        Eigen::Vector3f n = (b - a).cross(c - a);
        const float length = n.norm();
        if (length > 0.0f) n /= length;
        // Point away from the hull's centre whatever the winding.
        if (n.dot((a + b + c) / 3.0f - centre) < 0.0f) n = -n;
        mesh.normals.emplace_back(n.x(), n.y(), n.z(), 0.0f);
        const auto normal = static_cast<std::int32_t>(t);
        for (std::uint32_t corner : tri) {
            mesh.vertices.push_back({static_cast<std::int32_t>(corner), normal, 0});
        }
    }
    mesh.uvs.emplace_back(0.0f, 0.0f);
    mesh.vertices_in_polygon = 3;
    mesh.flipped_yuvs = false;
    return mesh;
}

}  // namespace

std::vector<common::geometry::Mesh> generateACDGeometries(const common::geometry::Mesh& mesh,
                                                          const ACDParameters& parameters) {
    // Everything is checked before the voxelisation starts.
    const decomposition::ConvexDecomposer decomposer(toSettings(parameters));
    if (mesh.vertices_in_polygon == 4 || (mesh.vertices_in_polygon != 3 && !mesh.vertices.empty())) {
        throw common::ZvkException("Only triangles are supported");
    }
    const decomposition::TriangleSoup soup = toSoup(mesh);

    const std::vector<ConvexHull> hulls = decomposer.run(soup);
    if (hulls.empty()) {
        throw common::ZvkException("VHACD decomposition failed");
    }
    std::vector<common::geometry::Mesh> result;
    result.reserve(hulls.size());
    for (const auto& hull : hulls) result.push_back(toGeometry(hull));
    return result;
}

std::vector<assets::Mesh> generateACDMeshes(const common::geometry::Mesh& mesh, const ACDParameters& parameters) {
    std::vector<common::geometry::Mesh> geometries = generateACDGeometries(mesh, parameters);
    std::vector<assets::Mesh> result;
    result.reserve(geometries.size());
    for (auto& geometry : geometries) result.emplace_back(std::move(geometry));
    return result;
}

std::vector<assets::Mesh> generateACDMeshes(const Scene& scene, const ObjectId& meshObject,
                                            std::uint32_t max_convex_hulls, std::uint32_t resolution,
                                            double minimum_volume_percent_error_allowed,
                                            std::uint32_t max_recursion_depth, std::int32_t fill_mode) {
    const auto& behaviour =
        model::access::behaviour::get<model::behaviour::MeshObject>(meshObject, scene.getTopology());
    const auto& mesh = dynamic_cast<const assets::Mesh&>(scene.getAssetsManager().at(behaviour.mesh));
    ACDParameters parameters;
    parameters.max_convex_hulls = max_convex_hulls;
    parameters.resolution = resolution;
    parameters.minimum_volume_percent_error_allowed = minimum_volume_percent_error_allowed;
    parameters.max_recursion_depth = max_recursion_depth;
    parameters.fill_mode = fill_mode;
    return generateACDMeshes(mesh.geometry, parameters);
}

}  // namespace domain::scene::collision
