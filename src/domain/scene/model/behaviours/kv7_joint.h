#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The kv7 bone binding of a joint.
class Kv7Joint : public Behaviour {
public:
    Kv7Joint();
    ~Kv7Joint() override;

    // The joint's bone index in kv7 files; kv7 animation is matched to joints by this number (int data, 0 while null).
    DataRefDef<int, 7> index;
    // A joint takes part in loading a kv7 animation only if this is true; a null id counts as false (bool data, false
    // while null).
    DataRefDef<bool, 5> imported;
    // A joint is written when a kv7 animation is saved only if this is true; a null id counts as false (bool data,
    // false while null).
    DataRefDef<bool, 5> exported;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
