#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The common properties of a model object and its place in the object hierarchy.
class Basic : public Behaviour {
public:
    Basic();
    ~Basic() override;

    // An ObjectVisibility value: 0 Invisible, 1 Hidden, 2 Visible (the value texts of its standard description, which
    // shows it as radio buttons) (int data, 0 while null).
    DataRefDef<int, 7> visibility;
    // Whether the object can be selected; the model's selection interface answers it for the object (bool data, false
    // while null).
    DataRefDef<bool, 5> selectable;
    // A CustomSelectionPolicy value: 0 Default, 1 Single, 2 SingleType (the value texts of its standard description)
    // (int data, 0 while null).
    DataRefDef<int, 7> custom_selectable;
    // A text Data holding the object's type name (string data, empty while null).
    DataRefDef<std::string, 8> type_selectable;
    // The outliner lists an object only while this value, at the current frame, is true; a null id counts as true (bool
    // data, true while null).
    DataRefDef<bool, 6> display_in_outliner;
    // The object's parent in the object hierarchy, null for a root object.
    ObjectId parent;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
