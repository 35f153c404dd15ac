#include "domain/scene/model/behaviours/auto_physics.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPhysics::AutoPhysics() = default;
AutoPhysics::~AutoPhysics() = default;

const Registration<AutoPhysics> autoPhysicsRegistration{"AutoPhysics",
                                                        "",
                                                        {
                                                            {"frame_weight", "", &AutoPhysics::frame_weight},
                                                            {"rotation_blending", "", &AutoPhysics::rotation_blending},
                                                            {"vertical_jerk", "", &AutoPhysics::vertical_jerk},
                                                            {"horizontal_jerk", "", &AutoPhysics::horizontal_jerk},
                                                            {"priority_frame", "", &AutoPhysics::priority_frame},
                                                        }};

}  // namespace domain::scene::model::behaviour
