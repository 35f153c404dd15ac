#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Flags of a prototype object.
class ProtoProperties : public Behaviour {
public:
    ProtoProperties();
    ~ProtoProperties() override;

    // Marks the object as an inner object of a prototype (bool data, true while null).
    DataRefDef<bool, 6> is_inner_proto_object;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
