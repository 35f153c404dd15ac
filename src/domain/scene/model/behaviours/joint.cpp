#include "domain/scene/model/behaviours/joint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Joint::Joint() = default;
Joint::~Joint() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Joint> registration("Joint");
    reg_class(registration, "");
    reg_property(registration, "global_matrix", "", &Joint::global_matrix);
    reg_property(registration, "use_color", "", &Joint::use_color);
    reg_property(registration, "color", "", &Joint::color);
    reg_property(registration, "width", "", &Joint::width);
}
