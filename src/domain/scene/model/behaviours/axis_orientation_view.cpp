#include "domain/scene/model/behaviours/axis_orientation_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AxisOrientationView::AxisOrientationView() = default;
AxisOrientationView::~AxisOrientationView() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<AxisOrientationView> registration("AxisOrientationView");
    reg_class(registration, "");
    reg_property(registration, "active", "", &AxisOrientationView::active);
}
