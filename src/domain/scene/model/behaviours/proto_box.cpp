#include "domain/scene/model/behaviours/proto_box.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoBox::ProtoBox() = default;
ProtoBox::~ProtoBox() = default;

namespace {

void registerProtoBox() {
    rttr::registration::class_<ProtoBox> registration("ProtoBox");
    reg_class(registration, "");
    reg_property(registration, "twist_id", "", &ProtoBox::twist_id);
    reg_property(registration, "twist_strength", "", &ProtoBox::twist_strength);
    reg_property(registration, "twist_axis", "", &ProtoBox::twist_axis);
    reg_property(registration, "twist_uses_joint_rotation", "", &ProtoBox::twist_uses_joint_rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoBoxRegistered = (registerProtoBox(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
