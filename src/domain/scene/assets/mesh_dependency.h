#pragma once

#include <utility>

#include "common/geometry_attributes.h"
#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The skin of a mesh object: per-position joint influences (joint indices into the
// mesh object's linked objects) and one inverse bind matrix per linked object.
class MeshDependency : public Asset {
public:
    MeshDependency() = default;
    // Takes the skin.
    explicit MeshDependency(common::geometry::MeshSkin skin) : skin(std::move(skin)) {}
    ~MeshDependency() override;

    // Influences and inverse bind matrices.
    common::geometry::MeshSkin skin;
};

}  // namespace domain::scene::assets
