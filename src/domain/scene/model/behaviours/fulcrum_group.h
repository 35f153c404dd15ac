#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A named group of controllers that can be switched off as a whole.
class FulcrumGroup : public Behaviour {
public:
    FulcrumGroup();
    ~FulcrumGroup() override;

    // false switches the group's effect off (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // the group's name (string data).
    DataRef<std::string> group_name;
    // the controller objects of the group, in their stored order.
    std::vector<ObjectId> ids;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
