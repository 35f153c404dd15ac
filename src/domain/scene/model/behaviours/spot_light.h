#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A light that shines in a cone.
class SpotLight : public Behaviour {
public:
    SpotLight();
    ~SpotLight() override;

    // The light's RGB colour; intensity is its strength (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // Intensity (float data, 0 while null).
    DataRefDef<float, 9> intensity;
    // Falloff distance (float data, 1 while null).
    DataRefDef<float, 10> falloff_distance;
    // The full apex angles of the spot's inner and outer cone in radians; the renderer receives half of each (float
    // data, 1 while null).
    DataRefDef<float, 10> cone_inner_angle;
    // The full apex angles of the spot's inner and outer cone in radians; the renderer receives half of each (float
    // data, 1 while null).
    DataRefDef<float, 10> cone_outer_angle;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
