#include "domain/scene/model/behaviours/proto_inner_union_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoInnerUnionBehaviour::ProtoInnerUnionBehaviour() = default;
ProtoInnerUnionBehaviour::~ProtoInnerUnionBehaviour() = default;

namespace {

void registerProtoInnerUnionBehaviour() {
    rttr::registration::class_<ProtoInnerUnionBehaviour> registration("ProtoInnerUnionBehaviour");
    reg_class(registration, "");
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoInnerUnionBehaviourRegistered = (registerProtoInnerUnionBehaviour(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
