#include "domain/scene/model/behaviours/rig_additional_info.h"

#include "domain/scene/model/behaviours/box_view.h"
#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/limb_direction.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::model::behaviour {

RigAdditionalInfo::RigAdditionalInfo() = default;
RigAdditionalInfo::~RigAdditionalInfo() = default;

const Registration<RigAdditionalInfo> rigAdditionalInfoRegistration{
    "RigAdditionalInfo",
    "",
    {
        {"joint", "", &RigAdditionalInfo::joint},
        {"limb_direction", "", &RigAdditionalInfo::limb_direction},
        {"main_point", "", &RigAdditionalInfo::main_point},
        {"direction_point", "", &RigAdditionalInfo::direction_point},
        {"additional_point", "", &RigAdditionalInfo::additional_point},
        {"rigid_body", "", &RigAdditionalInfo::rigid_body},
        {"triangle", "", &RigAdditionalInfo::triangle},
        {"additional_points", "", &RigAdditionalInfo::additional_points},
        {"additional_boxes", "", &RigAdditionalInfo::additional_boxes},
    }};

}  // namespace domain::scene::model::behaviour
