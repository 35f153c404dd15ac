#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Extra attributes of a joint for exchange formats.
class JointExtraAttributes : public Behaviour {
public:
    JointExtraAttributes();
    ~JointExtraAttributes() override;

    // Joint type (int data, 0 while null).
    DataRefDef<int, 7> jointType;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
