#include "domain/scene/model/behaviours/texture_container.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TextureContainer::TextureContainer() = default;
TextureContainer::~TextureContainer() = default;

const Registration<TextureContainer> textureContainerRegistration{
    "TextureContainer",
    "",
    {
        {"start_frame", "", &TextureContainer::start_frame},
        {"texture_paths", "", &TextureContainer::texture_paths},
    }};

}  // namespace domain::scene::model::behaviour
