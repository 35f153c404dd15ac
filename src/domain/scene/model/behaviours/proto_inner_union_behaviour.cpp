#include "domain/scene/model/behaviours/proto_inner_union_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoInnerUnionBehaviour::ProtoInnerUnionBehaviour() = default;
ProtoInnerUnionBehaviour::~ProtoInnerUnionBehaviour() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoInnerUnionBehaviour> registration("ProtoInnerUnionBehaviour");
    reg_class(registration, "");
}
