#include "domain/scene/model/behaviours/proto_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoPoint::ProtoPoint() = default;
ProtoPoint::~ProtoPoint() = default;

namespace {

void registerProtoPoint() {
    rttr::registration::class_<ProtoPoint> registration("ProtoPoint");
    reg_class(registration, "");
    reg_property(registration, "affect_parent", "", &ProtoPoint::affect_parent);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoPointRegistered = (registerProtoPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
