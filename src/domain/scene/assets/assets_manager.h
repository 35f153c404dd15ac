#pragma once

#include <memory>
#include <unordered_map>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The assets of one scene by id; assets are shared, never copied, between the scene's
// behaviours.
class AssetsManager {
public:
    // Stores asset under a new id unless it has one; returns the id.
    common::GenericId<Asset> add(std::shared_ptr<Asset> asset);
    // The asset; common::ZvkException "asset not found: {id}" when absent.
    const Asset& at(const common::GenericId<Asset>& id) const;
    // The asset, or null when absent; never throws.
    const Asset* find(const common::GenericId<Asset>& id) const;
    bool contains(const common::GenericId<Asset>& id) const { return assets_.contains(id); }
    std::size_t size() const { return assets_.size(); }

private:
    friend void copyAssetManager(AssetsManager& to, const AssetsManager& from);
    std::unordered_map<common::GenericId<Asset>, std::shared_ptr<Asset>> assets_;
};

// Makes to hold every asset of from (assets are immutable, so they are shared).
void copyAssetManager(AssetsManager& to, const AssetsManager& from);

}  // namespace domain::scene::assets
