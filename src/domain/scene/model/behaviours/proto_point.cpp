#include "domain/scene/model/behaviours/proto_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoPoint::ProtoPoint() = default;
ProtoPoint::~ProtoPoint() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoPoint> registration("ProtoPoint");
    reg_class(registration, "");
    reg_property(registration, "affect_parent", "", &ProtoPoint::affect_parent);
}
