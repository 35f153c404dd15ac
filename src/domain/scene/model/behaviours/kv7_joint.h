#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The kv7 bone binding of a joint.
class Kv7Joint : public Behaviour {
public:
    Kv7Joint();
    ~Kv7Joint() override;

    // Index (int data, 0 while null).
    DataRefDef<int, 7> index;
    // Imported (bool data, false while null).
    DataRefDef<bool, 5> imported;
    // Exported (bool data, false while null).
    DataRefDef<bool, 5> exported;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
