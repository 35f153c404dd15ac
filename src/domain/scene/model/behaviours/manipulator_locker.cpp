#include "domain/scene/model/behaviours/manipulator_locker.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ManipulatorLocker::ManipulatorLocker() = default;
ManipulatorLocker::~ManipulatorLocker() = default;

const Registration<ManipulatorLocker> manipulatorLockerRegistration{
    "ManipulatorLocker",
    "",
    {
        {"translate", "Sets axes (X, Y and Z) along which the object can be translated.",
         &ManipulatorLocker::translate},
        {"rotate", "Sets axes across which the object can be rotated", &ManipulatorLocker::rotate},
        {"scale", "Sets axes along which the object can be scaled.", &ManipulatorLocker::scale},
    }};

}  // namespace domain::scene::model::behaviour
