#include "domain/scene/model/behaviours/proto_root_constraint.h"

#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoRootConstraint::ProtoRootConstraint() = default;
ProtoRootConstraint::~ProtoRootConstraint() = default;

namespace {

void registerProtoRootConstraint() {
    rttr::registration::class_<ProtoRootConstraint> registration("ProtoRootConstraint");
    reg_class(registration, "");
    reg_property(registration, "rig_element", "", &ProtoRootConstraint::rig_element);
    reg_property(registration, "root", "", &ProtoRootConstraint::root);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoRootConstraintRegistered = (registerProtoRootConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
