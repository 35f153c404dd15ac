#include "domain/scene/model/behaviours/point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Point::Point() = default;
Point::~Point() = default;

namespace {

void registerPoint() {
    rttr::registration::class_<Point> registration("Point");
    reg_class(registration, "");
    reg_property(registration, "color", "Defines the color used to render the point.", &Point::color);
    reg_property(registration, "scaled_coeff", "", &Point::scaled_coeff);
    reg_property(registration, "use_color", "If this is enabled, a user-defined color would be used for the Point ", &Point::use_color);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pointRegistered = (registerPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
