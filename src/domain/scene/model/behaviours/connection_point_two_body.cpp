#include "domain/scene/model/behaviours/connection_point_two_body.h"

#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ConnectionPointTwoBody::ConnectionPointTwoBody() = default;
ConnectionPointTwoBody::~ConnectionPointTwoBody() = default;

namespace {

void registerConnectionPointTwoBody() {
    rttr::registration::class_<ConnectionPointTwoBody> registration("ConnectionPointTwoBody");
    reg_class(registration, "");
    reg_property(registration, "rigid_body_first", "", &ConnectionPointTwoBody::rigid_body_first);
    reg_property(registration, "rigid_body_second", "", &ConnectionPointTwoBody::rigid_body_second);
    reg_property(registration, "pos_local_first", "", &ConnectionPointTwoBody::pos_local_first);
    reg_property(registration, "pos_local_second", "", &ConnectionPointTwoBody::pos_local_second);
    reg_property(registration, "pos_global_target", "", &ConnectionPointTwoBody::pos_global_target);
    reg_property(registration, "topological_connection", "", &ConnectionPointTwoBody::topological_connection);
    reg_property(registration, "is_fixed", "", &ConnectionPointTwoBody::is_fixed);
    reg_property(registration, "is_actual", "", &ConnectionPointTwoBody::is_actual);
    reg_property(registration, "is_active", "", &ConnectionPointTwoBody::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool connectionPointTwoBodyRegistered = (registerConnectionPointTwoBody(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
