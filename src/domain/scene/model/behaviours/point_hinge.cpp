#include "domain/scene/model/behaviours/point_hinge.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointHinge::PointHinge() = default;
PointHinge::~PointHinge() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<PointHinge> registration("PointHinge");
    reg_class(registration, "");
    reg_property(registration, "pos_from_triangle", "", &PointHinge::pos_from_triangle);
    reg_property(registration, "swing", "", &PointHinge::swing);
    reg_property(registration, "forward_kinematic", "", &PointHinge::forward_kinematic);
}
