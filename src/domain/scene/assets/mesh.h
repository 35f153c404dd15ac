#pragma once

#include <utility>

#include "common/geometry_attributes.h"
#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The geometry of a mesh object: positions, normals, texture coordinates and polygons.
class Mesh : public Asset {
public:
    Mesh() = default;
    // Takes the geometry over; the id is null.
    explicit Mesh(common::geometry::Mesh&& geometry) : geometry(std::move(geometry)) {}
    ~Mesh() override;

    // Same id, a deep copy of the geometry.
    std::shared_ptr<Asset> clone() const override;

    // The polygon mesh.
    common::geometry::Mesh geometry;
};

}  // namespace domain::scene::assets
