#include "domain/scene/model/behaviours/joint_extra_attributes.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

JointExtraAttributes::JointExtraAttributes() = default;
JointExtraAttributes::~JointExtraAttributes() = default;

namespace {

void registerJointExtraAttributes() {
    rttr::registration::class_<JointExtraAttributes> registration("JointExtraAttributes");
    reg_class(registration, "");
    reg_property(registration, "jointType", "", &JointExtraAttributes::jointType);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool jointExtraAttributesRegistered = (registerJointExtraAttributes(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
