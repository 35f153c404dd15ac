#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// An additional parent for hierarchical selection.
class ExtendedHierarchy : public Behaviour {
public:
    ExtendedHierarchy();
    ~ExtendedHierarchy() override;

    // If this option is enabled, the object is used for hierarchical selection (bool data, true while null).
    DataRefDef<bool, 6> enable_parent;
    // If this is enabled, the additional parent (if it is present) of the selected object is used for hierarchical
    // selection (bool data, true while null).
    DataRefDef<bool, 6> enable_additional_parent;
    // Holds an object id, not a name, although its help text speaks of a name.
    ObjectId additional_parent;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
