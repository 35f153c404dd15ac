#include "domain/scene/assets/assets_manager.h"

#include "common/zvk_exception.h"

namespace domain::scene::assets {

AssetsManager::AssetId AssetsManager::add(std::shared_ptr<Asset> asset) {
    if (asset->id.isNull()) {
        asset->id = AssetId(Guid::generateGuid());
    }
    const auto id = asset->id;
    if (assets.contains(id)) {
        throw common::ZvkException("asset already exists: " + to_string(id));
    }
    assets.emplace(id, std::move(asset));
    return id;
}

const Asset& AssetsManager::at(const AssetId& id) const {
    const Asset* asset = find(id);
    if (asset == nullptr) {
        throw common::ZvkException("asset not found: " + to_string(id));
    }
    return *asset;
}

const Asset* AssetsManager::find(const AssetId& id) const {
    const auto found = assets.find(id);
    return found == assets.end() ? nullptr : found->second.get();
}

void AssetsManager::erase(const std::unordered_set<AssetId>& ids) {
    for (const auto& id : ids) {
        assets.erase(id);
    }
}

void copyAssetManager(AssetsManager& to, const AssetsManager& from) {
    for (const auto& [id, asset] : from.assets) {
        if (!asset || to.assets.contains(id)) continue;
        to.add(asset->clone());
    }
}

common::geometry::MeshSkin createDefaultSkin(std::size_t vertexCount) {
    common::geometry::MeshSkin skin;
    skin.vertices_weights.assign(vertexCount, {common::geometry::VertexWeight{0, 1.0f}});
    skin.inverse_bind_matrices.push_back(Eigen::Matrix4f::Identity());
    return skin;
}

}  // namespace domain::scene::assets
