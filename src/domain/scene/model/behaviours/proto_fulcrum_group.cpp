#include "domain/scene/model/behaviours/proto_fulcrum_group.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoFulcrumGroup::ProtoFulcrumGroup() = default;
ProtoFulcrumGroup::~ProtoFulcrumGroup() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoFulcrumGroup> registration("ProtoFulcrumGroup");
    reg_class(registration, "");
}
