#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/geometry_attributes.h"
#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The assets of one scene by id; assets are shared, never copied, between the scene's
// behaviours. A plain container: which behaviour uses which asset is the callers' business.
// Const operations may run on several threads at once; add and erase need sole use.
class AssetsManager {
public:
    using AssetId = common::GenericId<Asset>;
    using Assets = std::unordered_map<AssetId, std::shared_ptr<Asset>>;
    using Links = std::unordered_map<AssetId, std::string>;

    // Gives asset a fresh id when its id is null, then stores it and returns the id.
    // common::ZvkException "asset already exists: {id}" when the id is taken (the asset
    // keeps the id it was given; nothing is stored).
    AssetId add(std::shared_ptr<Asset> asset);
    // The asset; common::ZvkException "asset not found: {id}" when absent.
    const Asset& at(const AssetId& id) const;
    // The asset, or null when absent; never throws.
    const Asset* find(const AssetId& id) const;
    // Removes the assets of ids; ids without an asset are skipped. Links stay.
    void erase(const std::unordered_set<AssetId>& ids);
    bool contains(const AssetId& id) const { return find(id) != nullptr; }
    std::size_t size() const { return assets.size(); }

    // Every asset by id.
    Assets assets;
    // The file of every asset linked from outside the scene; kept by the scene-file and
    // Python layers, never read or changed by the manager's own operations.
    Links links;
};

// Adds to to clones of the assets of from whose ids to does not hold yet (to's own assets
// of those ids stay); links are not copied.
void copyAssetManager(AssetsManager& to, const AssetsManager& from);

// A skin of vertexCount positions, each moved wholly by joint 0, and one identity inverse
// bind matrix.
common::geometry::MeshSkin createDefaultSkin(std::size_t vertexCount);

}  // namespace domain::scene::assets
