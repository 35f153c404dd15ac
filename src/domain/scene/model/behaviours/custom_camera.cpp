#include "domain/scene/model/behaviours/custom_camera.h"

#include <typeinfo>

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/texture_container.h"

namespace domain::scene::model::behaviour {

CustomCamera::CustomCamera() = default;
CustomCamera::~CustomCamera() = default;

namespace {

// The field of view is not a registered property, so clone cannot see it.
void copyFieldOfView(const Behaviour& source, Behaviour& copy) {
    static_cast<CustomCamera&>(copy).field_of_view = static_cast<const CustomCamera&>(source).field_of_view;
}

const bool fieldOfViewCloned = (setUnregisteredMembersCopy(typeid(CustomCamera), &copyFieldOfView), true);

}  // namespace

const Registration<CustomCamera> customCameraRegistration{
    "CustomCamera",
    "",
    {
        {"aspect_ratio_height", "", &CustomCamera::aspect_ratio_height},
        {"aspect_ratio_width", "", &CustomCamera::aspect_ratio_width},
        {"global_matrix", "", &CustomCamera::global_matrix},
        {"projection_matrix", "", &CustomCamera::projection_matrix},
        {"show_images", "", &CustomCamera::show_images},
        {"textures", "", &CustomCamera::textures},
    }};

}  // namespace domain::scene::model::behaviour
