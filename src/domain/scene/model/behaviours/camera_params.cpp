#include "domain/scene/model/behaviours/camera_params.h"

#include "domain/scene/model/behaviours/texture_container.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CameraParams::CameraParams() = default;
CameraParams::~CameraParams() = default;

namespace {

void registerCameraParams() {
    rttr::registration::class_<CameraParams> registration("CameraParams");
    reg_class(registration, "");
    reg_property(registration, "horizontal_aov", "", &CameraParams::horizontal_aov);
    reg_property(registration, "vertical_aov", "", &CameraParams::vertical_aov);
    reg_property(registration, "sensor_width", "", &CameraParams::sensor_width);
    reg_property(registration, "aspect_ratio_height", "", &CameraParams::aspect_ratio_height);
    reg_property(registration, "aspect_ratio_width", "", &CameraParams::aspect_ratio_width);
    reg_property(registration, "textures", "", &CameraParams::textures);
    reg_property(registration, "near_clipping", "", &CameraParams::near_clipping);
    reg_property(registration, "far_clipping", "", &CameraParams::far_clipping);
    reg_property(registration, "focal_length", "", &CameraParams::focal_length);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool cameraParamsRegistered = (registerCameraParams(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
