#include "domain/scene/model/behaviours/axis_orientation_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AxisOrientationView::AxisOrientationView() = default;
AxisOrientationView::~AxisOrientationView() = default;

namespace {

void registerAxisOrientationView() {
    rttr::registration::class_<AxisOrientationView> registration("AxisOrientationView");
    reg_class(registration, "");
    reg_property(registration, "active", "", &AxisOrientationView::active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool axisOrientationViewRegistered = (registerAxisOrientationView(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
