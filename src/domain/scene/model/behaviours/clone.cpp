#include "domain/scene/model/behaviours/clone.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Clone::Clone() = default;
Clone::~Clone() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Clone> registration("Clone");
    reg_class(registration, "");
    reg_property(registration, "original", "", &Clone::original);
}
