#include "domain/scene/model/behaviours/proto_spline_ik.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoSplineIk::ProtoSplineIk() = default;
ProtoSplineIk::~ProtoSplineIk() = default;

namespace {

void registerProtoSplineIk() {
    rttr::registration::class_<ProtoSplineIk> registration("ProtoSplineIk");
    reg_class(registration, "");
    reg_property(registration, "tech_links", "", &ProtoSplineIk::tech_links);
    reg_property(registration, "joints", "", &ProtoSplineIk::joints);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoSplineIkRegistered = (registerProtoSplineIk(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
