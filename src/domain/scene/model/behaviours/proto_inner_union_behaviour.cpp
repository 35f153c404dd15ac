#include "domain/scene/model/behaviours/proto_inner_union_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoInnerUnionBehaviour::ProtoInnerUnionBehaviour() = default;
ProtoInnerUnionBehaviour::~ProtoInnerUnionBehaviour() = default;

const Registration<ProtoInnerUnionBehaviour> protoInnerUnionBehaviourRegistration{"ProtoInnerUnionBehaviour", "", {}};

}  // namespace domain::scene::model::behaviour
