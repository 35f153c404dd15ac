#include "domain/scene/model/behaviours/stiff_chain.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

StiffChain::StiffChain() = default;
StiffChain::~StiffChain() = default;

namespace {

void registerStiffChain() {
    rttr::registration::class_<StiffChain> registration("StiffChain");
    reg_class(registration, "");
    reg_property(registration, "chain", "", &StiffChain::chain);
    reg_property(registration, "is_active", "", &StiffChain::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool stiffChainRegistered = (registerStiffChain(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
