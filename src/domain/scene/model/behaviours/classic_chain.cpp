#include "domain/scene/model/behaviours/classic_chain.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

ClassicChain::ClassicChain() = default;
ClassicChain::~ClassicChain() = default;

const Registration<ClassicChain> classicChainRegistration{"ClassicChain",
                                                          "",
                                                          {
                                                              {"start_point", "", &ClassicChain::start_point},
                                                              {"end_point", "", &ClassicChain::end_point},
                                                              {"frames", "", &ClassicChain::frames},
                                                              {"is_active", "", &ClassicChain::is_active},
                                                          }};

}  // namespace domain::scene::model::behaviour
