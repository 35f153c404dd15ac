#include "domain/scene/model/behaviours/twist_distribution.h"

#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TwistDistribution::TwistDistribution() = default;
TwistDistribution::~TwistDistribution() = default;

namespace {

void registerTwistDistribution() {
    rttr::registration::class_<TwistDistribution> registration("TwistDistribution");
    reg_class(registration, "");
    reg_property(registration, "frames", "", &TwistDistribution::frames);
    reg_property(registration, "smooth_inner", "", &TwistDistribution::smooth_inner);
    reg_property(registration, "is_active", "", &TwistDistribution::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool twistDistributionRegistered = (registerTwistDistribution(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
