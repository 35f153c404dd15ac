#include "domain/scene/model/behaviours/camera.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/texture_container.h"

namespace domain::scene::model::behaviour {

Camera::Camera() = default;
Camera::~Camera() = default;

const Registration<Camera> cameraRegistration{
    "Camera",
    "",
    {
        {"horizontal_aov", "Camera's horizontal angle of view", &Camera::horizontal_aov},
        {"field_of_view", "Camera's verical angle of view.", &Camera::field_of_view},
        {"sensor_width", "Camera's image sensor width.", &Camera::sensor_width},
        {"rotation_offset",
         "Additional camera rotation.This parameter includes three Euler angles that can be used to change camera "
         "direction without changing its transform rotation.",
         &Camera::rotation_offset},
        {"aspect_ratio_height", "These parameter defines the camera's proportion: sensor_height/sensor_width",
         &Camera::aspect_ratio_height},
        {"aspect_ratio_width", "These parameter defines the camera's proportion: sensor_width/sensor_height",
         &Camera::aspect_ratio_width},
        {"global_matrix", "", &Camera::global_matrix},
        {"show_images", "", &Camera::show_images},
        {"textures", "", &Camera::textures},
        {"near_clipping",
         "Sets the near clipping distance: if the distance between an object (or a part of it) and the camera is less "
         "than this value, it won't be rendered.",
         &Camera::near_clipping},
        {"far_clipping",
         "Sets the far clipping distance: if the distance between an object (or a part of it) and the camera is "
         "greater than this value, it won't be rendered.",
         &Camera::far_clipping},
        {"focal_length", "Sets the camera's focal length (distance from camera center to sensor matrix).",
         &Camera::focal_length},
    }};

}  // namespace domain::scene::model::behaviour
