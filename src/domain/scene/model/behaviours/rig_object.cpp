#include "domain/scene/model/behaviours/rig_object.h"

#include "domain/scene/model/behaviours/rig_info.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigObject::RigObject() = default;
RigObject::~RigObject() = default;

namespace {

void registerRigObject() {
    rttr::registration::class_<RigObject> registration("RigObject");
    reg_class(registration, "");
    reg_property(registration, "rig_info", "", &RigObject::rig_info);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rigObjectRegistered = (registerRigObject(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
