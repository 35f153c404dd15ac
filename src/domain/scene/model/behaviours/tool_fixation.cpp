#include "domain/scene/model/behaviours/tool_fixation.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ToolFixation::ToolFixation() = default;
ToolFixation::~ToolFixation() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ToolFixation> registration("ToolFixation");
    reg_class(registration, "");
    reg_property(registration, "tool_fixed", "", &ToolFixation::tool_fixed);
}
