#include "domain/scene/model/behaviours/axis_orientation_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AxisOrientationView::AxisOrientationView() = default;
AxisOrientationView::~AxisOrientationView() = default;

const Registration<AxisOrientationView> axisOrientationViewRegistration{
    "AxisOrientationView",
    "",
    {
        {"active", "", &AxisOrientationView::active},
    }};

}  // namespace domain::scene::model::behaviour
