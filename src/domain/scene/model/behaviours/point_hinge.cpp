#include "domain/scene/model/behaviours/point_hinge.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointHinge::PointHinge() = default;
PointHinge::~PointHinge() = default;

const Registration<PointHinge> pointHingeRegistration{"PointHinge",
                                                      "",
                                                      {
                                                          {"pos_from_triangle", "", &PointHinge::pos_from_triangle},
                                                          {"swing", "", &PointHinge::swing},
                                                          {"forward_kinematic", "", &PointHinge::forward_kinematic},
                                                      }};

}  // namespace domain::scene::model::behaviour
