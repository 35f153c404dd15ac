#include "domain/scene/model/behaviours/rigid_body_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigidBodyView::RigidBodyView() = default;
RigidBodyView::~RigidBodyView() = default;

const Registration<RigidBodyView> rigidBodyViewRegistration{
    "RigidBodyView",
    "",
    {
        {"combine_with_parent", "", &RigidBodyView::combine_with_parent},
        {"rotation", "", &RigidBodyView::rotation},
        {"principal_moments", "", &RigidBodyView::principal_moments},
        {"ellipsoid", "", &RigidBodyView::ellipsoid},
        {"position", "", &RigidBodyView::position},
        {"mass", "", &RigidBodyView::mass},
        {"width_rigid_body", "", &RigidBodyView::width_rigid_body},
    }};

}  // namespace domain::scene::model::behaviour
