#include "domain/scene/model/behaviours/fulcrum_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FulcrumGroup::FulcrumGroup() = default;
FulcrumGroup::~FulcrumGroup() = default;

namespace {

void registerFulcrumGroup() {
    rttr::registration::class_<FulcrumGroup> registration("FulcrumGroup");
    reg_class(registration, "");
    reg_property(registration, "is_active", "Defines if the group is active or not. When this option is enabled, the fulcrum group behavior (described above) is in effect. Otherwise, it is not. Enabled by default.", &FulcrumGroup::is_active);
    reg_property(registration, "group_name", "The name of the fulcrum group.", &FulcrumGroup::group_name);
    reg_property(registration, "ids", "Links to the controllers included in the fulcrum group.", &FulcrumGroup::ids);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool fulcrumGroupRegistered = (registerFulcrumGroup(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
