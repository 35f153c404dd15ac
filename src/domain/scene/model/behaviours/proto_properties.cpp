#include "domain/scene/model/behaviours/proto_properties.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoProperties::ProtoProperties() = default;
ProtoProperties::~ProtoProperties() = default;

const Registration<ProtoProperties> protoPropertiesRegistration{
    "ProtoProperties",
    "",
    {
        {"is_inner_proto_object", "", &ProtoProperties::is_inner_proto_object},
    }};

}  // namespace domain::scene::model::behaviour
