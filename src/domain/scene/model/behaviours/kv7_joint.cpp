#include "domain/scene/model/behaviours/kv7_joint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Kv7Joint::Kv7Joint() = default;
Kv7Joint::~Kv7Joint() = default;

const Registration<Kv7Joint> kv7JointRegistration{"Kv7Joint",
                                                  "",
                                                  {
                                                      {"index", "", &Kv7Joint::index},
                                                      {"imported", "", &Kv7Joint::imported},
                                                      {"exported", "", &Kv7Joint::exported},
                                                  }};

}  // namespace domain::scene::model::behaviour
