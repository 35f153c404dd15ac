#include "domain/scene/model/behaviours/rigid_body.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

const Registration<RigidBody> rigidBodyRegistration{"RigidBody",
                                                    "",
                                                    {
                                                        {"parent_rigid_body", "", &RigidBody::parent_rigid_body},
                                                        {"combine_with_parent", "", &RigidBody::combine_with_parent},
                                                        {"active", "", &RigidBody::active},
                                                        {"rotation", "", &RigidBody::rotation},
                                                        {"principal_moments", "", &RigidBody::principal_moments},
                                                        {"ellipsoid", "", &RigidBody::ellipsoid},
                                                        {"position", "", &RigidBody::position},
                                                        {"mass", "", &RigidBody::mass},
                                                    }};

}  // namespace domain::scene::model::behaviour
