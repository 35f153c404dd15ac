#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TextureContainer;

// A stored set of camera values; apart from the generic consumers of the registry, nothing reads it.
class CameraParams : public Behaviour {
public:
    CameraParams();
    ~CameraParams() override;

    // Horizontal aov (float data, 1 while null).
    DataRefDef<float, 10> horizontal_aov;
    // Vertical aov (float data, 1 while null).
    DataRefDef<float, 10> vertical_aov;
    // Sensor width (float data, 1 while null).
    DataRefDef<float, 10> sensor_width;
    // Aspect ratio height (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_height;
    // Aspect ratio width (float data, 1 while null).
    DataRefDef<float, 10> aspect_ratio_width;
    // Textures (a TextureContainer).
    BehaviourRef<TextureContainer> textures;
    // Near clipping (float data).
    DataRef<float> near_clipping;
    // Far clipping (float data).
    DataRef<float> far_clipping;
    // Focal length (float data).
    DataRef<float> focal_length;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
