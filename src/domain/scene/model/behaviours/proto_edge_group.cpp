#include "domain/scene/model/behaviours/proto_edge_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoEdgeGroup::ProtoEdgeGroup() = default;
ProtoEdgeGroup::~ProtoEdgeGroup() = default;

const Registration<ProtoEdgeGroup> protoEdgeGroupRegistration{"ProtoEdgeGroup", "", {}};

}  // namespace domain::scene::model::behaviour
