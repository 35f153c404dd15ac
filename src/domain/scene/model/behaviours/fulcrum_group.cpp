#include "domain/scene/model/behaviours/fulcrum_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FulcrumGroup::FulcrumGroup() = default;
FulcrumGroup::~FulcrumGroup() = default;

const Registration<FulcrumGroup> fulcrumGroupRegistration{
    "FulcrumGroup",
    "",
    {
        {"is_active",
         "Defines if the group is active or not. When this option is enabled, the fulcrum group behavior (described "
         "above) is in effect. Otherwise, it is not. Enabled by default.",
         &FulcrumGroup::is_active},
        {"group_name", "The name of the fulcrum group.", &FulcrumGroup::group_name},
        {"ids", "Links to the controllers included in the fulcrum group.", &FulcrumGroup::ids},
    }};

}  // namespace domain::scene::model::behaviour
