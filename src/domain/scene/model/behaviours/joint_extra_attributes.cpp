#include "domain/scene/model/behaviours/joint_extra_attributes.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

JointExtraAttributes::JointExtraAttributes() = default;
JointExtraAttributes::~JointExtraAttributes() = default;

const Registration<JointExtraAttributes> jointExtraAttributesRegistration{
    "JointExtraAttributes",
    "",
    {
        {"jointType", "", &JointExtraAttributes::jointType},
    }};

}  // namespace domain::scene::model::behaviour
