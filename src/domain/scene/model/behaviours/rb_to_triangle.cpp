#include "domain/scene/model/behaviours/rb_to_triangle.h"

#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RBToTriangle::RBToTriangle() = default;
RBToTriangle::~RBToTriangle() = default;

namespace {

void registerRBToTriangle() {
    rttr::registration::class_<RBToTriangle> registration("RBToTriangle");
    reg_class(registration, "");
    reg_property(registration, "rigid_body", "", &RBToTriangle::rigid_body);
    reg_property(registration, "frame", "", &RBToTriangle::frame);
    reg_property(registration, "rb_local_position", "", &RBToTriangle::rb_local_position);
    reg_property(registration, "rb_local_rotation", "", &RBToTriangle::rb_local_rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rbToTriangleRegistered = (registerRBToTriangle(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
