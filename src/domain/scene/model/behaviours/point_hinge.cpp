#include "domain/scene/model/behaviours/point_hinge.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointHinge::PointHinge() = default;
PointHinge::~PointHinge() = default;

namespace {

void registerPointHinge() {
    rttr::registration::class_<PointHinge> registration("PointHinge");
    reg_class(registration, "");
    reg_property(registration, "pos_from_triangle", "", &PointHinge::pos_from_triangle);
    reg_property(registration, "swing", "", &PointHinge::swing);
    reg_property(registration, "forward_kinematic", "", &PointHinge::forward_kinematic);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pointHingeRegistered = (registerPointHinge(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
