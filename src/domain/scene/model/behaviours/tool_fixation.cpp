#include "domain/scene/model/behaviours/tool_fixation.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ToolFixation::ToolFixation() = default;
ToolFixation::~ToolFixation() = default;

const Registration<ToolFixation> toolFixationRegistration{"ToolFixation",
                                                          "",
                                                          {
                                                              {"tool_fixed", "", &ToolFixation::tool_fixed},
                                                          }};

}  // namespace domain::scene::model::behaviour
