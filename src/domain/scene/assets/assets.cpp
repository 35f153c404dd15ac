#include <rttr/registration>

#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/materials_link.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_blendshape.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/texture.h"

namespace domain::scene::assets {

Asset::~Asset() = default;
Mesh::~Mesh() = default;
MeshDependency::~MeshDependency() = default;
MeshBlendshape::~MeshBlendshape() = default;
Texture::~Texture() = default;
MaterialsLink::~MaterialsLink() = default;
DnaAsset::~DnaAsset() = default;

MeshDependency::MeshDependency(const Mesh& mesh) : skin(createDefaultSkin(mesh.geometry.positions.size())) {}

// Copy construction keeps the id and copies the content deeply.
std::shared_ptr<Asset> Mesh::clone() const {
    return std::make_shared<Mesh>(*this);
}
std::shared_ptr<Asset> MeshDependency::clone() const {
    return std::make_shared<MeshDependency>(*this);
}
std::shared_ptr<Asset> MeshBlendshape::clone() const {
    return std::make_shared<MeshBlendshape>(*this);
}
std::shared_ptr<Asset> Texture::clone() const {
    return std::make_shared<Texture>(*this);
}
std::shared_ptr<Asset> MaterialsLink::clone() const {
    return std::make_shared<MaterialsLink>(*this);
}

}  // namespace domain::scene::assets

// Behaviour references name the asset classes by these names ("dest").
RTTR_REGISTRATION {
    using namespace domain::scene::assets;
    rttr::registration::class_<Mesh>("Mesh");
    rttr::registration::class_<MeshDependency>("MeshDependency");
    rttr::registration::class_<MeshBlendshape>("MeshBlendshape");
    rttr::registration::class_<Texture>("Texture");
    rttr::registration::class_<MaterialsLink>("MaterialsLink");
    rttr::registration::class_<DnaAsset>("DnaAsset");
}
