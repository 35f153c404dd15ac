#include "domain/scene/model/behaviours/rigid_body.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

namespace {

void registerRigidBody() {
    rttr::registration::class_<RigidBody> registration("RigidBody");
    reg_class(registration, "");
    reg_property(registration, "parent_rigid_body", "", &RigidBody::parent_rigid_body);
    reg_property(registration, "combine_with_parent", "", &RigidBody::combine_with_parent);
    reg_property(registration, "active", "", &RigidBody::active);
    reg_property(registration, "rotation", "", &RigidBody::rotation);
    reg_property(registration, "principal_moments", "", &RigidBody::principal_moments);
    reg_property(registration, "ellipsoid", "", &RigidBody::ellipsoid);
    reg_property(registration, "position", "", &RigidBody::position);
    reg_property(registration, "mass", "", &RigidBody::mass);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rigidBodyRegistered = (registerRigidBody(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
