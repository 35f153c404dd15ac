#include "domain/scene/model/behaviours/box_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

BoxView::BoxView() = default;
BoxView::~BoxView() = default;

namespace {

void registerBoxView() {
    rttr::registration::class_<BoxView> registration("BoxView");
    reg_class(registration, "");
    reg_property(registration, "size", "The scale of the Box Controller across three coordinate axes.", &BoxView::size);
    reg_property(registration, "offset", "The offset of the box controller in relation to the Point Controller it is associated with (in local coordinates).", &BoxView::offset);
    reg_property(registration, "offset_rotation", "The rotation of the Box Controller across three (local) coordinate axes.", &BoxView::offset_rotation);
    reg_property(registration, "use_color", "If this option is enabled, a custom color can be set for the Box controller.", &BoxView::use_color);
    reg_property(registration, "color", "A color used to render the Box Controller (only applied if the previous option is enabled).", &BoxView::color);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool boxViewRegistered = (registerBoxView(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
