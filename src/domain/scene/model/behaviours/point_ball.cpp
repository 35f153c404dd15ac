#include "domain/scene/model/behaviours/point_ball.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointBall::PointBall() = default;
PointBall::~PointBall() = default;

namespace {

void registerPointBall() {
    rttr::registration::class_<PointBall> registration("PointBall");
    reg_class(registration, "");
    reg_property(registration, "pos_from_triangle", "", &PointBall::pos_from_triangle);
    reg_property(registration, "direction", "", &PointBall::direction);
    reg_property(registration, "twist", "", &PointBall::twist);
    reg_property(registration, "forward_kinematic", "", &PointBall::forward_kinematic);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pointBallRegistered = (registerPointBall(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
