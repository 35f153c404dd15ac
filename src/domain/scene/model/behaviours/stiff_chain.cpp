#include "domain/scene/model/behaviours/stiff_chain.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

StiffChain::StiffChain() = default;
StiffChain::~StiffChain() = default;

const Registration<StiffChain> stiffChainRegistration{"StiffChain",
                                                      "",
                                                      {
                                                          {"chain", "", &StiffChain::chain},
                                                          {"is_active", "", &StiffChain::is_active},
                                                      }};

}  // namespace domain::scene::model::behaviour
