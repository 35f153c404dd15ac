#include "domain/scene/model/behaviours/proto_edge_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoEdgeGroup::ProtoEdgeGroup() = default;
ProtoEdgeGroup::~ProtoEdgeGroup() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoEdgeGroup> registration("ProtoEdgeGroup");
    reg_class(registration, "");
}
