#include "domain/scene/model/behaviours/texture_container.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TextureContainer::TextureContainer() = default;
TextureContainer::~TextureContainer() = default;

namespace {

void registerTextureContainer() {
    rttr::registration::class_<TextureContainer> registration("TextureContainer");
    reg_class(registration, "");
    reg_property(registration, "start_frame", "", &TextureContainer::start_frame);
    reg_property(registration, "texture_paths", "", &TextureContainer::texture_paths);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool textureContainerRegistered = (registerTextureContainer(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
