#include "domain/scene/model/behaviours/proto_properties.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoProperties::ProtoProperties() = default;
ProtoProperties::~ProtoProperties() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoProperties> registration("ProtoProperties");
    reg_class(registration, "");
    reg_property(registration, "is_inner_proto_object", "", &ProtoProperties::is_inner_proto_object);
}
