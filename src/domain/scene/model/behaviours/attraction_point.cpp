#include "domain/scene/model/behaviours/attraction_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::model::behaviour {

AttractionPoint::AttractionPoint() = default;
AttractionPoint::~AttractionPoint() = default;

const Registration<AttractionPoint> attractionPointRegistration{
    "AttractionPoint",
    "",
    {
        {"rigid_body", "", &AttractionPoint::rigid_body},
        {"pos_global_target", "", &AttractionPoint::pos_global_target},
        {"pos_local_body", "", &AttractionPoint::pos_local_body},
        {"is_fixed", "", &AttractionPoint::is_fixed},
        {"is_actual", "", &AttractionPoint::is_actual},
        {"is_active", "", &AttractionPoint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
