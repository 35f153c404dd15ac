#include "domain/scene/model/behaviours/proto_neck_ik.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoNeckIk::ProtoNeckIk() = default;
ProtoNeckIk::~ProtoNeckIk() = default;

namespace {

void registerProtoNeckIk() {
    rttr::registration::class_<ProtoNeckIk> registration("ProtoNeckIk");
    reg_class(registration, "");
    reg_property(registration, "tech_links", "", &ProtoNeckIk::tech_links);
    reg_property(registration, "joints", "", &ProtoNeckIk::joints);
    reg_property(registration, "axis", "", &ProtoNeckIk::axis);
    reg_property(registration, "negate_axis", "", &ProtoNeckIk::negate_axis);
    reg_property(registration, "use_offsets", "", &ProtoNeckIk::use_offsets);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoNeckIkRegistered = (registerProtoNeckIk(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
