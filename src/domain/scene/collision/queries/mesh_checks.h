#pragma once

#include "domain/scene/collision/queries/collision_ids.h"

namespace common::geometry {
struct Mesh;
}

namespace domain::scene::collision {

// Throws common::ZvkException naming mesh when a face corner names a position that does not exist or a
// position is not finite.
void checkMeshIndices(const common::geometry::Mesh& geometry, const AssetId& mesh);

}  // namespace domain::scene::collision
