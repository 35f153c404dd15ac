#include "domain/scene/model/behaviours/technical_links.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/proto_box.h"
#include "domain/scene/model/behaviours/proto_inner_union_behaviour.h"
#include "domain/scene/model/behaviours/proto_point.h"
#include "domain/scene/model/behaviours/rigid_body_view.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TechnicalLinks::TechnicalLinks() = default;
TechnicalLinks::~TechnicalLinks() = default;

namespace {

void registerTechnicalLinks() {
    rttr::registration::class_<TechnicalLinks> registration("TechnicalLinks");
    reg_class(registration, "");
    reg_property(registration, "joint", "", &TechnicalLinks::joint);
    reg_property(registration, "main_direction_joint", "", &TechnicalLinks::main_direction_joint);
    reg_property(registration, "box", "", &TechnicalLinks::box);
    reg_property(registration, "rigid_body", "", &TechnicalLinks::rigid_body);
    reg_property(registration, "inner", "", &TechnicalLinks::inner);
    reg_property(registration, "direction_point", "", &TechnicalLinks::direction_point);
    reg_property(registration, "additional_point", "", &TechnicalLinks::additional_point);
    reg_property(registration, "additional_joint", "", &TechnicalLinks::additional_joint);
    reg_property(registration, "end_finger", "", &TechnicalLinks::end_finger);
    reg_property(registration, "user_additional_point", "", &TechnicalLinks::user_additional_point);
    reg_property(registration, "manual_points", "", &TechnicalLinks::manual_points);
    reg_property(registration, "additional_boxes", "", &TechnicalLinks::additional_boxes);
    reg_property(registration, "additional_parent", "", &TechnicalLinks::additional_parent);
    reg_property(registration, "custom_point_rotation", "", &TechnicalLinks::custom_point_rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool technicalLinksRegistered = (registerTechnicalLinks(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
