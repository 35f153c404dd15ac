#pragma once

#include <memory>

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

    // A new asset with the same id and content. It keeps the id, so it is meant for another
    // manager: the one holding the source refuses it as a duplicate.
    virtual std::shared_ptr<Asset> clone() const = 0;

    // The asset's id in its manager; null until set by the caller or by the manager's add.
    common::GenericId<Asset> id;
};

}  // namespace domain::scene::assets
