#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A named group of controllers that can be switched off as a whole.
class FulcrumGroup : public Behaviour {
public:
    FulcrumGroup();
    ~FulcrumGroup() override;

    // False switches the group's effect off (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // The group's name (string data).
    DataRef<std::string> group_name;
    // The controller objects of the group, in their stored order.
    std::vector<ObjectId> ids;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
