#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks an object as constrained by a Setting.
class Constraint : public Behaviour {
public:
    Constraint();
    ~Constraint() override;

    // Constraint setting (None setting).
    SettingId constraint_setting;
    // Relative data (data of any type).
    std::vector<DataId> relative_data;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
