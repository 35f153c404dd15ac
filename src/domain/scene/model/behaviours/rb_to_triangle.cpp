#include "domain/scene/model/behaviours/rb_to_triangle.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

RBToTriangle::RBToTriangle() = default;
RBToTriangle::~RBToTriangle() = default;

const Registration<RBToTriangle> rbToTriangleRegistration{
    "RBToTriangle",
    "",
    {
        {"rigid_body", "", &RBToTriangle::rigid_body},
        {"frame", "", &RBToTriangle::frame},
        {"rb_local_position", "", &RBToTriangle::rb_local_position},
        {"rb_local_rotation", "", &RBToTriangle::rb_local_rotation},
    }};

}  // namespace domain::scene::model::behaviour
