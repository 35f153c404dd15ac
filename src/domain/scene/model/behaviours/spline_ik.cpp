#include "domain/scene/model/behaviours/spline_ik.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SplineIk::SplineIk() = default;
SplineIk::~SplineIk() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<SplineIk> registration("SplineIk");
    reg_class(registration, "");
    reg_property(registration, "joints", "", &SplineIk::joints);
    reg_property(registration, "points", "", &SplineIk::points);
}
