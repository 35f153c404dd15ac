#include "domain/scene/model/behaviours/box_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

BoxView::BoxView() = default;
BoxView::~BoxView() = default;

const Registration<BoxView> boxViewRegistration{
    "BoxView",
    "",
    {
        {"size", "The scale of the Box Controller across three coordinate axes.", &BoxView::size},
        {"offset",
         "The offset of the box controller in relation to the Point Controller it is associated with (in local "
         "coordinates).",
         &BoxView::offset},
        {"offset_rotation", "The rotation of the Box Controller across three (local) coordinate axes.",
         &BoxView::offset_rotation},
        {"use_color", "If this option is enabled, a custom color can be set for the Box controller.",
         &BoxView::use_color},
        {"color", "A color used to render the Box Controller (only applied if the previous option is enabled).",
         &BoxView::color},
    }};

}  // namespace domain::scene::model::behaviour
