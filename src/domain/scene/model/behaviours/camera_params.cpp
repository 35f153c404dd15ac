#include "domain/scene/model/behaviours/camera_params.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/texture_container.h"

namespace domain::scene::model::behaviour {

CameraParams::CameraParams() = default;
CameraParams::~CameraParams() = default;

const Registration<CameraParams> cameraParamsRegistration{
    "CameraParams",
    "",
    {
        {"horizontal_aov", "", &CameraParams::horizontal_aov},
        {"vertical_aov", "", &CameraParams::vertical_aov},
        {"sensor_width", "", &CameraParams::sensor_width},
        {"aspect_ratio_height", "", &CameraParams::aspect_ratio_height},
        {"aspect_ratio_width", "", &CameraParams::aspect_ratio_width},
        {"textures", "", &CameraParams::textures},
        {"near_clipping", "", &CameraParams::near_clipping},
        {"far_clipping", "", &CameraParams::far_clipping},
        {"focal_length", "", &CameraParams::focal_length},
    }};

}  // namespace domain::scene::model::behaviour
