#include "domain/scene/model/behaviours/tool_fixation.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ToolFixation::ToolFixation() = default;
ToolFixation::~ToolFixation() = default;

namespace {

void registerToolFixation() {
    rttr::registration::class_<ToolFixation> registration("ToolFixation");
    reg_class(registration, "");
    reg_property(registration, "tool_fixed", "", &ToolFixation::tool_fixed);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool toolFixationRegistered = (registerToolFixation(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
