#pragma once

#include <utility>

#include "common/geometry_attributes.h"
#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// One blend shape of a mesh object: its channels of targets, in order.
class MeshBlendshape : public Asset {
public:
    MeshBlendshape() = default;
    // Takes the channels over; the id is null.
    explicit MeshBlendshape(common::geometry::MeshBlendshape&& channels) : channels(std::move(channels)) {}
    ~MeshBlendshape() override;

    // Same id, a deep copy of every channel and shape.
    std::shared_ptr<Asset> clone() const override;

    // The channels, each a list of in-between targets.
    common::geometry::MeshBlendshape channels;
};

}  // namespace domain::scene::assets
