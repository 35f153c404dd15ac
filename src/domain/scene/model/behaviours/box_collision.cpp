#include "domain/scene/model/behaviours/box_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

BoxCollision::BoxCollision() = default;
BoxCollision::~BoxCollision() = default;

const Registration<BoxCollision> boxCollisionRegistration{"BoxCollision",
                                                          "",
                                                          {
                                                              {"is_active", "", &BoxCollision::is_active},
                                                              {"size", "", &BoxCollision::size},
                                                              {"position", "", &BoxCollision::position},
                                                              {"rotation", "", &BoxCollision::rotation},
                                                          }};

}  // namespace domain::scene::model::behaviour
