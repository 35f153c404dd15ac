#include "domain/scene/model/behaviours/proto_edge_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoEdgeGroup::ProtoEdgeGroup() = default;
ProtoEdgeGroup::~ProtoEdgeGroup() = default;

namespace {

void registerProtoEdgeGroup() {
    rttr::registration::class_<ProtoEdgeGroup> registration("ProtoEdgeGroup");
    reg_class(registration, "");
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoEdgeGroupRegistered = (registerProtoEdgeGroup(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
