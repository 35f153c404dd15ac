#include "domain/scene/model/behaviours/objects_container.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ObjectsContainer::ObjectsContainer() = default;
ObjectsContainer::~ObjectsContainer() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ObjectsContainer> registration("ObjectsContainer");
    reg_class(registration, "");
    reg_property(registration, "ids", "", &ObjectsContainer::ids);
}
