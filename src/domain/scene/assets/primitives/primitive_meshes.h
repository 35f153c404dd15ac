#pragma once

#include "domain/scene/assets/mesh.h"

// Simple meshes made from scratch, as new mesh assets with a null id.
namespace domain::rigging::mesh {

// A square in the plane z = 0 facing +z, spanning -size to size along x and y (size: the
// half-extent, scene units): 4 positions, 1 normal, 4 uvs, two triangles.
domain::scene::assets::Mesh getPlaneMesh(float size);

// An axis-aligned cube centred on the origin, spanning -size to size on every axis: 8
// positions, 6 face normals, 1 uv, two triangles per face running counter-clockwise seen
// from outside.
domain::scene::assets::Mesh getCubeMesh(float size);

}  // namespace domain::rigging::mesh
