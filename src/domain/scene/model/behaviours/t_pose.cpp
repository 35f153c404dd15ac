#include "domain/scene/model/behaviours/t_pose.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TPose::TPose() = default;
TPose::~TPose() = default;

const Registration<TPose> tPoseRegistration{"TPose",
                                            "",
                                            {
                                                {"position", "", &TPose::position},
                                                {"rotation", "", &TPose::rotation},
                                            }};

}  // namespace domain::scene::model::behaviour
