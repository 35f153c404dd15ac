#include "domain/scene/model/behaviours/capsule_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CapsuleCollision::CapsuleCollision() = default;
CapsuleCollision::~CapsuleCollision() = default;

const Registration<CapsuleCollision> capsuleCollisionRegistration{"CapsuleCollision",
                                                                  "",
                                                                  {
                                                                      {"is_active", "", &CapsuleCollision::is_active},
                                                                      {"length", "", &CapsuleCollision::length},
                                                                      {"radius", "", &CapsuleCollision::radius},
                                                                      {"position", "", &CapsuleCollision::position},
                                                                      {"rotation", "", &CapsuleCollision::rotation},
                                                                  }};

}  // namespace domain::scene::model::behaviour
