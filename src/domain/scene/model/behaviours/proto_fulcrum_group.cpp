#include "domain/scene/model/behaviours/proto_fulcrum_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoFulcrumGroup::ProtoFulcrumGroup() = default;
ProtoFulcrumGroup::~ProtoFulcrumGroup() = default;

const Registration<ProtoFulcrumGroup> protoFulcrumGroupRegistration{"ProtoFulcrumGroup", "", {}};

}  // namespace domain::scene::model::behaviour
