#include "domain/scene/model/behaviours/classic_chain.h"

#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ClassicChain::ClassicChain() = default;
ClassicChain::~ClassicChain() = default;

namespace {

void registerClassicChain() {
    rttr::registration::class_<ClassicChain> registration("ClassicChain");
    reg_class(registration, "");
    reg_property(registration, "start_point", "", &ClassicChain::start_point);
    reg_property(registration, "end_point", "", &ClassicChain::end_point);
    reg_property(registration, "frames", "", &ClassicChain::frames);
    reg_property(registration, "is_active", "", &ClassicChain::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool classicChainRegistered = (registerClassicChain(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
