#include "domain/scene/assets/assets_manager.h"

#include "common/zvk_exception.h"

namespace domain::scene::assets {

common::GenericId<Asset> AssetsManager::add(std::shared_ptr<Asset> asset) {
    if (asset->id.isNull()) {
        asset->id = common::GenericId<Asset>(Guid::generateGuid());
    }
    const auto id = asset->id;
    assets_.insert_or_assign(id, std::move(asset));
    return id;
}

const Asset& AssetsManager::at(const common::GenericId<Asset>& id) const {
    auto found = assets_.find(id);
    if (found == assets_.end()) {
        throw common::ZvkException("asset not found: " + to_string(id));
    }
    return *found->second;
}

const Asset* AssetsManager::find(const common::GenericId<Asset>& id) const {
    const auto found = assets_.find(id);
    return found == assets_.end() ? nullptr : found->second.get();
}

void copyAssetManager(AssetsManager& to, const AssetsManager& from) {
    for (const auto& [id, asset] : from.assets_) {
        to.assets_.insert_or_assign(id, asset);
    }
}

}  // namespace domain::scene::assets
