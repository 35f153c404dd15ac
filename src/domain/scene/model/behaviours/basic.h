#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The common properties of a model object and its place in the object hierarchy.
class Basic : public Behaviour {
public:
    Basic();
    ~Basic() override;

    // Defines if the object is visible in the Viewport window (int data, 0 while null).
    DataRefDef<int, 7> visibility;
    // Defines if the object can be selected in the Viewport window (bool data, false while null).
    DataRefDef<bool, 5> selectable;
    // This is the object type used for determining if the object should be rendered in a particular Edit Mode (int data, 0 while null).
    DataRefDef<int, 7> custom_selectable;
    // Type selectable (string data, empty while null).
    DataRefDef<std::string, 8> type_selectable;
    // If this is enabled, the object is visible on the Outliner panel (bool data, true while null).
    DataRefDef<bool, 6> display_in_outliner;
    // The parent of the object.
    ObjectId parent;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
