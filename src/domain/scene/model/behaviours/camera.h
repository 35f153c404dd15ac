#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TextureContainer;

// The camera of a camera object.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Describe the lens (float data, 1 while null).
    DataRefDef<float, 10> horizontal_aov;
    // The vertical angle of view in radians (float data, 1 while null).
    DataRefDef<float, 10> field_of_view;
    // Describe the lens (float data, 1 while null).
    DataRefDef<float, 10> sensor_width;
    // Holds three Euler angles in degrees (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> rotation_offset;
    // Give the frame proportion width : height; only their ratio matters (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_height;
    // Give the frame proportion width : height; only their ratio matters (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_width;
    // The camera's world matrix; the viewport and the camera-frustum visualizer build the view from it (Matrix4f data,
    // identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // Tells whether the reference images of textures are shown in the view through this camera (true by default) (bool
    // data, true while null).
    DataRefDef<bool, 6> show_images;
    // Links the TextureContainer behaviour that holds the camera's reference images (a TextureContainer).
    BehaviourRef<TextureContainer> textures;
    // Distances along the view direction (float data).
    DataRef<float> near_clipping;
    // Distances along the view direction (float data).
    DataRef<float> far_clipping;
    // Describe the lens (float data).
    DataRef<float> focal_length;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
