#include "domain/scene/model/behaviours/proto_fulcrum_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoFulcrumGroup::ProtoFulcrumGroup() = default;
ProtoFulcrumGroup::~ProtoFulcrumGroup() = default;

namespace {

void registerProtoFulcrumGroup() {
    rttr::registration::class_<ProtoFulcrumGroup> registration("ProtoFulcrumGroup");
    reg_class(registration, "");
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoFulcrumGroupRegistered = (registerProtoFulcrumGroup(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
