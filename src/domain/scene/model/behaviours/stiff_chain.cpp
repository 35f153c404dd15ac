#include "domain/scene/model/behaviours/stiff_chain.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

StiffChain::StiffChain() = default;
StiffChain::~StiffChain() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<StiffChain> registration("StiffChain");
    reg_class(registration, "");
    reg_property(registration, "chain", "", &StiffChain::chain);
    reg_property(registration, "is_active", "", &StiffChain::is_active);
}
