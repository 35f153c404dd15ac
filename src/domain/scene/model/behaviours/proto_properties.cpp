#include "domain/scene/model/behaviours/proto_properties.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoProperties::ProtoProperties() = default;
ProtoProperties::~ProtoProperties() = default;

namespace {

void registerProtoProperties() {
    rttr::registration::class_<ProtoProperties> registration("ProtoProperties");
    reg_class(registration, "");
    reg_property(registration, "is_inner_proto_object", "", &ProtoProperties::is_inner_proto_object);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoPropertiesRegistered = (registerProtoProperties(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
