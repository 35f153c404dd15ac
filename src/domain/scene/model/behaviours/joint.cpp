#include "domain/scene/model/behaviours/joint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Joint::Joint() = default;
Joint::~Joint() = default;

namespace {

void registerJoint() {
    rttr::registration::class_<Joint> registration("Joint");
    reg_class(registration, "");
    reg_property(registration, "global_matrix", "", &Joint::global_matrix);
    reg_property(registration, "use_color", "", &Joint::use_color);
    reg_property(registration, "color", "", &Joint::color);
    reg_property(registration, "width", "", &Joint::width);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool jointRegistered = (registerJoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
