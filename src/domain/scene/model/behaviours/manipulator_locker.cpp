#include "domain/scene/model/behaviours/manipulator_locker.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ManipulatorLocker::ManipulatorLocker() = default;
ManipulatorLocker::~ManipulatorLocker() = default;

namespace {

void registerManipulatorLocker() {
    rttr::registration::class_<ManipulatorLocker> registration("ManipulatorLocker");
    reg_class(registration, "");
    reg_property(registration, "translate", "Sets axes (X, Y and Z) along which the object can be translated.", &ManipulatorLocker::translate);
    reg_property(registration, "rotate", "Sets axes across which the object can be rotated", &ManipulatorLocker::rotate);
    reg_property(registration, "scale", "Sets axes along which the object can be scaled.", &ManipulatorLocker::scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool manipulatorLockerRegistered = (registerManipulatorLocker(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
