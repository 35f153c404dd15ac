#include "domain/scene/collision/queries/mesh_checks.h"

#include <fmt/core.h>

#include "common/geometry_attributes.h"
#include "common/zvk_exception.h"

namespace domain::scene::collision {

void checkMeshIndices(const common::geometry::Mesh& geometry, const AssetId& mesh) {
    const std::size_t count = geometry.positions.size();
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        const auto index = geometry.vertices[i].vertex_index;
        if (index < 0 || static_cast<std::size_t>(index) >= count)
            throw common::ZvkException(fmt::format(
                "Mesh {} cannot be a collision shape: face corner {} names position {}, but the mesh has {} positions",
                to_string(mesh), i, index, count));
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!geometry.positions[i].head<3>().allFinite())
            throw common::ZvkException(
                fmt::format("Mesh {} cannot be a collision shape: position {} is not finite", to_string(mesh), i));
}

}  // namespace domain::scene::collision
