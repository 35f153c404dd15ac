#include "domain/scene/model/behaviours/objects_container.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ObjectsContainer::ObjectsContainer() = default;
ObjectsContainer::~ObjectsContainer() = default;

const Registration<ObjectsContainer> objectsContainerRegistration{"ObjectsContainer",
                                                                  "",
                                                                  {
                                                                      {"ids", "", &ObjectsContainer::ids},
                                                                  }};

}  // namespace domain::scene::model::behaviour
