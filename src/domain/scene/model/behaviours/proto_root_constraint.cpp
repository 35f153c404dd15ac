#include "domain/scene/model/behaviours/proto_root_constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/technical_links.h"

namespace domain::scene::model::behaviour {

ProtoRootConstraint::ProtoRootConstraint() = default;
ProtoRootConstraint::~ProtoRootConstraint() = default;

const Registration<ProtoRootConstraint> protoRootConstraintRegistration{
    "ProtoRootConstraint",
    "",
    {
        {"rig_element", "", &ProtoRootConstraint::rig_element},
        {"root", "", &ProtoRootConstraint::root},
    }};

}  // namespace domain::scene::model::behaviour
