#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Lists animated Data whose values the scene file stores at every frame.
class EnforceSaveData : public Behaviour {
public:
    EnforceSaveData();
    ~EnforceSaveData() override;

    // Animation data whose values the scene file stores at every frame (data of any type).
    std::vector<DataId> data;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
