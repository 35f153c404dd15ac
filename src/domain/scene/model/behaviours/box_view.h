#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A box controller drawn around its object (a point controller).
class BoxView : public Behaviour {
public:
    BoxView();
    ~BoxView() override;

    // The scale of the Box Controller across three coordinate axes (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> size;
    // The offset of the box controller in relation to the Point Controller it is associated with (in local coordinates)
    // (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> offset;
    // The rotation of the Box Controller across three (local) coordinate axes (Rotation data, identity while null).
    DataRefDef<Rotation, 3> offset_rotation;
    // If this option is enabled, a custom color can be set for the Box controller (bool data, false while null).
    DataRefDef<bool, 5> use_color;
    // A color used to render the Box Controller (only applied if the previous option is enabled) (Vector3f data, zero
    // while null).
    DataRefDef<Vector3f, 12> color;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
