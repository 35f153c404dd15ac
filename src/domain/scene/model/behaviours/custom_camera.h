#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TextureContainer;

// A camera whose projection is given as a matrix.
class CustomCamera : public Behaviour {
public:
    CustomCamera();
    ~CustomCamera() override;

    // Field of view the viewport reads in custom-camera mode (float data, 0 while null).
    // Not a registered property: behaviour files do not carry it; clone copies it.
    DataRefDef<float, 9> field_of_view;
    // Aspect ratio height (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_height;
    // Aspect ratio width (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_width;
    // The camera's world matrix; there is no rotation offset (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // Used as the projection of the view through the camera, unchanged (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> projection_matrix;
    // Show images (bool data, true while null).
    DataRefDef<bool, 6> show_images;
    // Textures (a TextureContainer).
    BehaviourRef<TextureContainer> textures;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
