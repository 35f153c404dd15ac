#include "domain/scene/model/behaviours/twist_distribution.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

TwistDistribution::TwistDistribution() = default;
TwistDistribution::~TwistDistribution() = default;

const Registration<TwistDistribution> twistDistributionRegistration{
    "TwistDistribution",
    "",
    {
        {"frames", "", &TwistDistribution::frames},
        {"smooth_inner", "", &TwistDistribution::smooth_inner},
        {"is_active", "", &TwistDistribution::is_active},
    }};

}  // namespace domain::scene::model::behaviour
