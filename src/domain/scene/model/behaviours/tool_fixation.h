#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A second fix flag of an object, reserved for tools.
class ToolFixation : public Behaviour {
public:
    ToolFixation();
    ~ToolFixation() override;

    // Refers to a bool Setting (bool setting, false while null).
    SettingRefDef<bool, 0> tool_fixed;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
