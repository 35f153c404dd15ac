#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The material of every polygon of a mesh object.
class MaterialsLink : public Asset {
public:
    MaterialsLink() = default;
    explicit MaterialsLink(std::vector<std::uint64_t> materials_by_polygons)
        : materials_by_polygons(std::move(materials_by_polygons)) {}
    ~MaterialsLink() override;

    // Same id, a copy of the list.
    std::shared_ptr<Asset> clone() const override;

    // Item p: the material of polygon p (corners p·k to p·k + k − 1 of the mesh, k its
    // corners per polygon), an index into the mesh object's materials list.
    std::vector<std::uint64_t> materials_by_polygons;
};

}  // namespace domain::scene::assets
