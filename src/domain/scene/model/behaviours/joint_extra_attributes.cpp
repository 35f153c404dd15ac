#include "domain/scene/model/behaviours/joint_extra_attributes.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

JointExtraAttributes::JointExtraAttributes() = default;
JointExtraAttributes::~JointExtraAttributes() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<JointExtraAttributes> registration("JointExtraAttributes");
    reg_class(registration, "");
    reg_property(registration, "jointType", "", &JointExtraAttributes::jointType);
}
