#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Options of a rig element prototype that govern how the element, and the part of the generated rig that comes from it,
// follows its parent.
class PointsUpdateSettings : public Behaviour {
public:
    PointsUpdateSettings();
    ~PointsUpdateSettings() override;

    // If this is enabled, the prototype (and the corresponding elements of the rig) is connected to its parent in a
    // rigid way (bool data, false while null).
    DataRefDef<bool, 5> bind_with_parent;
    // The only property of these five classes whose id has no default kind: its property carries "description" and
    // "dest" metadata but no "def_value". Its (bool data).
    DataRef<bool> additional_affects_parent;
    // If this is enabled, the rig element would follow its parent object (bool data, false while null).
    DataRefDef<bool, 5> fk_on_frame;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
