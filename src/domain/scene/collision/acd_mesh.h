#pragma once

#include "common/geometry_attributes.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/collision/acd_parameters.h"
#include "domain/scene/collision/queries/collision_ids.h"

namespace domain::scene {
class Scene;
}

#include <vector>

namespace domain::scene::collision {

// The convex pieces of a triangle mesh, one geometry per hull: its corners as positions (w 1),
// one outward normal per triangle (w 0), a single texture coordinate (0, 0) and three corners per
// triangle naming the position, the triangle's normal and uv 0. Only the position indices of the
// mesh's corners are read; a trailing incomplete triangle is ignored. Throws common::ZvkException,
// before any work, for a mesh of other polygons than triangles ("Only triangles are supported"), a
// corner index outside the positions, an empty or flat mesh, or a parameter out of range.
std::vector<common::geometry::Mesh> generateACDGeometries(const common::geometry::Mesh& mesh,
                                                          const ACDParameters& parameters);

}  // namespace domain::scene::collision

namespace domain::scene::collision {

// The convex pieces of a triangle mesh as new mesh assets (null ids until the caller stores them),
// one per hull, each holding the geometry that generateACDGeometries describes. Throws as
// generateACDGeometries does; nothing is returned in part.
std::vector<assets::Mesh> generateACDMeshes(const common::geometry::Mesh& mesh, const ACDParameters& parameters);

// The convex pieces of the mesh asset of meshObject's MeshObject behaviour, with the five parameters in
// the order of ACDParameters. Throws common::ZvkException for an object without MeshObject or a missing
// asset, std::bad_cast for an asset that is not a mesh, and as the first form otherwise.
std::vector<assets::Mesh> generateACDMeshes(const Scene& scene, const ObjectId& meshObject,
                                            std::uint32_t max_convex_hulls, std::uint32_t resolution,
                                            double minimum_volume_percent_error_allowed,
                                            std::uint32_t max_recursion_depth, std::int32_t fill_mode);

}  // namespace domain::scene::collision
