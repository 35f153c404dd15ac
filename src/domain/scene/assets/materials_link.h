#pragma once

#include <cstdint>
#include <vector>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The material of every polygon of a mesh object.
class MaterialsLink : public Asset {
public:
    MaterialsLink() = default;
    ~MaterialsLink() override;

    // One index per polygon into the mesh object's materials list; never negative.
    std::vector<std::int64_t> materials_by_polygons;
};

}  // namespace domain::scene::assets
