#include "domain/scene/model/behaviours/connection_point_two_body.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::model::behaviour {

ConnectionPointTwoBody::ConnectionPointTwoBody() = default;
ConnectionPointTwoBody::~ConnectionPointTwoBody() = default;

const Registration<ConnectionPointTwoBody> connectionPointTwoBodyRegistration{
    "ConnectionPointTwoBody",
    "",
    {
        {"rigid_body_first", "", &ConnectionPointTwoBody::rigid_body_first},
        {"rigid_body_second", "", &ConnectionPointTwoBody::rigid_body_second},
        {"pos_local_first", "", &ConnectionPointTwoBody::pos_local_first},
        {"pos_local_second", "", &ConnectionPointTwoBody::pos_local_second},
        {"pos_global_target", "", &ConnectionPointTwoBody::pos_global_target},
        {"topological_connection", "", &ConnectionPointTwoBody::topological_connection},
        {"is_fixed", "", &ConnectionPointTwoBody::is_fixed},
        {"is_actual", "", &ConnectionPointTwoBody::is_actual},
        {"is_active", "", &ConnectionPointTwoBody::is_active},
    }};

}  // namespace domain::scene::model::behaviour
