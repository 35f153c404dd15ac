#include "domain/scene/model/behaviours/rigid_body_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigidBodyView::RigidBodyView() = default;
RigidBodyView::~RigidBodyView() = default;

namespace {

void registerRigidBodyView() {
    rttr::registration::class_<RigidBodyView> registration("RigidBodyView");
    reg_class(registration, "");
    reg_property(registration, "combine_with_parent", "", &RigidBodyView::combine_with_parent);
    reg_property(registration, "rotation", "", &RigidBodyView::rotation);
    reg_property(registration, "principal_moments", "", &RigidBodyView::principal_moments);
    reg_property(registration, "ellipsoid", "", &RigidBodyView::ellipsoid);
    reg_property(registration, "position", "", &RigidBodyView::position);
    reg_property(registration, "mass", "", &RigidBodyView::mass);
    reg_property(registration, "width_rigid_body", "", &RigidBodyView::width_rigid_body);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rigidBodyViewRegistered = (registerRigidBodyView(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
