#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TextureContainer;

// The camera of a camera object.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Camera's horizontal angle of view (float data, 1 while null).
    DataRefDef<float, 10> horizontal_aov;
    // Camera's verical angle of view (float data, 1 while null).
    DataRefDef<float, 10> field_of_view;
    // Camera's image sensor width (float data, 1 while null).
    DataRefDef<float, 10> sensor_width;
    // Additional camera rotation.This parameter includes three Euler angles that can be used to change camera... (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> rotation_offset;
    // These parameter defines the camera's proportion: sensor_height/sensor_width (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_height;
    // These parameter defines the camera's proportion: sensor_width/sensor_height (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_width;
    // Global matrix (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // Show images (bool data, true while null).
    DataRefDef<bool, 6> show_images;
    // Textures (a TextureContainer).
    BehaviourRef<TextureContainer> textures;
    // Sets the near clipping distance: if the distance between an object (or a part of it) and the camera is... (float data).
    DataRef<float> near_clipping;
    // Sets the far clipping distance: if the distance between an object (or a part of it) and the camera is... (float data).
    DataRef<float> far_clipping;
    // Sets the camera's focal length (distance from camera center to sensor matrix) (float data).
    DataRef<float> focal_length;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
