#include "domain/scene/model/behaviours/proto_box.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/joint.h"

namespace domain::scene::model::behaviour {

ProtoBox::ProtoBox() = default;
ProtoBox::~ProtoBox() = default;

const Registration<ProtoBox> protoBoxRegistration{
    "ProtoBox",
    "",
    {
        {"twist_id", "", &ProtoBox::twist_id},
        {"twist_strength", "", &ProtoBox::twist_strength},
        {"twist_axis", "", &ProtoBox::twist_axis},
        {"twist_uses_joint_rotation", "", &ProtoBox::twist_uses_joint_rotation},
    }};

}  // namespace domain::scene::model::behaviour
