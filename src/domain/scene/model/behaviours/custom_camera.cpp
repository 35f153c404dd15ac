#include "domain/scene/model/behaviours/custom_camera.h"

#include <typeinfo>

#include "domain/scene/model/behaviours/texture_container.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CustomCamera::CustomCamera() = default;
CustomCamera::~CustomCamera() = default;

namespace {

// The field of view is not a registered property, so clone cannot see it.
void copyFieldOfView(const Behaviour& source, Behaviour& copy) {
    static_cast<CustomCamera&>(copy).field_of_view = static_cast<const CustomCamera&>(source).field_of_view;
}

const bool fieldOfViewCloned = (setUnregisteredMembersCopy(typeid(CustomCamera), &copyFieldOfView), true);

void registerCustomCamera() {
    rttr::registration::class_<CustomCamera> registration("CustomCamera");
    reg_class(registration, "");
    reg_property(registration, "aspect_ratio_height", "", &CustomCamera::aspect_ratio_height);
    reg_property(registration, "aspect_ratio_width", "", &CustomCamera::aspect_ratio_width);
    reg_property(registration, "global_matrix", "", &CustomCamera::global_matrix);
    reg_property(registration, "projection_matrix", "", &CustomCamera::projection_matrix);
    reg_property(registration, "show_images", "", &CustomCamera::show_images);
    reg_property(registration, "textures", "", &CustomCamera::textures);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool customCameraRegistered = (registerCustomCamera(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
