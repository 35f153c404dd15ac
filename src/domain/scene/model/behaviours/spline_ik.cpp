#include "domain/scene/model/behaviours/spline_ik.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SplineIk::SplineIk() = default;
SplineIk::~SplineIk() = default;

namespace {

void registerSplineIk() {
    rttr::registration::class_<SplineIk> registration("SplineIk");
    reg_class(registration, "");
    reg_property(registration, "joints", "", &SplineIk::joints);
    reg_property(registration, "points", "", &SplineIk::points);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool splineIkRegistered = (registerSplineIk(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
