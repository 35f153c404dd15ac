#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A light that shines in all directions from the object's position.
class PointLight : public Behaviour {
public:
    PointLight();
    ~PointLight() override;

    // Color (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // Intensity (float data, 0 while null).
    DataRefDef<float, 9> intensity;
    // Falloff radius (float data, 1 while null).
    DataRefDef<float, 10> falloff_radius;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
