#include "domain/scene/model/behaviours/spline_ik.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/point.h"

namespace domain::scene::model::behaviour {

SplineIk::SplineIk() = default;
SplineIk::~SplineIk() = default;

const Registration<SplineIk> splineIkRegistration{"SplineIk",
                                                  "",
                                                  {
                                                      {"joints", "", &SplineIk::joints},
                                                      {"points", "", &SplineIk::points},
                                                  }};

}  // namespace domain::scene::model::behaviour
