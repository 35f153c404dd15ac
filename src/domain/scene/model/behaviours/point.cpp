#include "domain/scene/model/behaviours/point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Point::Point() = default;
Point::~Point() = default;

const Registration<Point> pointRegistration{
    "Point",
    "",
    {
        {"color", "Defines the color used to render the point.", &Point::color},
        {"scaled_coeff", "", &Point::scaled_coeff},
        {"use_color", "If this is enabled, a user-defined color would be used for the Point ", &Point::use_color},
    }};

}  // namespace domain::scene::model::behaviour
