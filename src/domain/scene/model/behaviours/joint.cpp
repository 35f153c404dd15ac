#include "domain/scene/model/behaviours/joint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Joint::Joint() = default;
Joint::~Joint() = default;

const Registration<Joint> jointRegistration{"Joint",
                                            "",
                                            {
                                                {"global_matrix", "", &Joint::global_matrix},
                                                {"use_color", "", &Joint::use_color},
                                                {"color", "", &Joint::color},
                                                {"width", "", &Joint::width},
                                            }};

}  // namespace domain::scene::model::behaviour
