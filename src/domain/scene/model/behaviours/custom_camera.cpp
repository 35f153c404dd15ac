#include "domain/scene/model/behaviours/custom_camera.h"

#include "domain/scene/model/behaviours/texture_container.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CustomCamera::CustomCamera() = default;
CustomCamera::~CustomCamera() = default;

const Registration<CustomCamera> customCameraRegistration{"CustomCamera", "", {
    {"aspect_ratio_height", "", &CustomCamera::aspect_ratio_height},
    {"aspect_ratio_width", "", &CustomCamera::aspect_ratio_width},
    {"global_matrix", "", &CustomCamera::global_matrix},
    {"projection_matrix", "", &CustomCamera::projection_matrix},
    {"show_images", "", &CustomCamera::show_images},
    {"textures", "", &CustomCamera::textures},
    {"field_of_view", "", &CustomCamera::field_of_view},
}};

}  // namespace domain::scene::model::behaviour
