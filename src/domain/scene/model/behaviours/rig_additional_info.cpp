#include "domain/scene/model/behaviours/rig_additional_info.h"

#include "domain/scene/model/behaviours/box_view.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/limb_direction.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigAdditionalInfo::RigAdditionalInfo() = default;
RigAdditionalInfo::~RigAdditionalInfo() = default;

namespace {

void registerRigAdditionalInfo() {
    rttr::registration::class_<RigAdditionalInfo> registration("RigAdditionalInfo");
    reg_class(registration, "");
    reg_property(registration, "joint", "", &RigAdditionalInfo::joint);
    reg_property(registration, "limb_direction", "", &RigAdditionalInfo::limb_direction);
    reg_property(registration, "main_point", "", &RigAdditionalInfo::main_point);
    reg_property(registration, "direction_point", "", &RigAdditionalInfo::direction_point);
    reg_property(registration, "additional_point", "", &RigAdditionalInfo::additional_point);
    reg_property(registration, "rigid_body", "", &RigAdditionalInfo::rigid_body);
    reg_property(registration, "triangle", "", &RigAdditionalInfo::triangle);
    reg_property(registration, "additional_points", "", &RigAdditionalInfo::additional_points);
    reg_property(registration, "additional_boxes", "", &RigAdditionalInfo::additional_boxes);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rigAdditionalInfoRegistered = (registerRigAdditionalInfo(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
