#include "domain/scene/model/behaviours/attraction_point.h"

#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AttractionPoint::AttractionPoint() = default;
AttractionPoint::~AttractionPoint() = default;

namespace {

void registerAttractionPoint() {
    rttr::registration::class_<AttractionPoint> registration("AttractionPoint");
    reg_class(registration, "");
    reg_property(registration, "rigid_body", "", &AttractionPoint::rigid_body);
    reg_property(registration, "pos_global_target", "", &AttractionPoint::pos_global_target);
    reg_property(registration, "pos_local_body", "", &AttractionPoint::pos_local_body);
    reg_property(registration, "is_fixed", "", &AttractionPoint::is_fixed);
    reg_property(registration, "is_actual", "", &AttractionPoint::is_actual);
    reg_property(registration, "is_active", "", &AttractionPoint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool attractionPointRegistered = (registerAttractionPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
