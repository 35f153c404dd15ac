#include "domain/scene/model/behaviours/point_ball.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointBall::PointBall() = default;
PointBall::~PointBall() = default;

const Registration<PointBall> pointBallRegistration{"PointBall",
                                                    "",
                                                    {
                                                        {"pos_from_triangle", "", &PointBall::pos_from_triangle},
                                                        {"direction", "", &PointBall::direction},
                                                        {"twist", "", &PointBall::twist},
                                                        {"forward_kinematic", "", &PointBall::forward_kinematic},
                                                    }};

}  // namespace domain::scene::model::behaviour
