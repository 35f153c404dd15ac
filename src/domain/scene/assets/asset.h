#pragma once

#include "common/generic_id.h"
#include "domain/scene/model/typed_id.h"

namespace domain::scene::assets {

// Base of the assets a scene shares between its behaviours (meshes, skins, blend
// shapes, textures, material links, DNA files), kept by the scene's assets manager.
class Asset {
public:
    // The id of an asset of class A.
    template <typename A>
    using id_to = model::TypedId<Asset, A>;

    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset();

    // The asset's id in its manager; null until the manager stores it.
    common::GenericId<Asset> id;
};

}  // namespace domain::scene::assets
