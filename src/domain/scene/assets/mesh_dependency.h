#pragma once

#include <utility>

#include "common/geometry_attributes.h"
#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

class Mesh;

// The skin of a mesh object: per-position joint influences (joint indices into the
// mesh object's linked objects) and one inverse bind matrix per linked object.
class MeshDependency : public Asset {
public:
    MeshDependency() = default;
    // The default skin of mesh's positions (createDefaultSkin); the id is null.
    explicit MeshDependency(const Mesh& mesh);
    // Takes the skin over; the id is null.
    explicit MeshDependency(common::geometry::MeshSkin&& skin) : skin(std::move(skin)) {}
    ~MeshDependency() override;

    // Same id, a deep copy of both lists.
    std::shared_ptr<Asset> clone() const override;

    // Influences and inverse bind matrices.
    common::geometry::MeshSkin skin;
};

}  // namespace domain::scene::assets
