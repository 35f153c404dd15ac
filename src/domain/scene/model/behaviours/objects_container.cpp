#include "domain/scene/model/behaviours/objects_container.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ObjectsContainer::ObjectsContainer() = default;
ObjectsContainer::~ObjectsContainer() = default;

namespace {

void registerObjectsContainer() {
    rttr::registration::class_<ObjectsContainer> registration("ObjectsContainer");
    reg_class(registration, "");
    reg_property(registration, "ids", "", &ObjectsContainer::ids);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool objectsContainerRegistered = (registerObjectsContainer(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
