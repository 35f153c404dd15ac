#include "domain/scene/model/behaviours/edge_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EdgeView::EdgeView() = default;
EdgeView::~EdgeView() = default;

namespace {

void registerEdgeView() {
    rttr::registration::class_<EdgeView> registration("EdgeView");
    reg_class(registration, "");
    reg_property(registration, "first_object", "The object from which the edge starts.", &EdgeView::first_object);
    reg_property(registration, "second_object", "The object at which the edge ends", &EdgeView::second_object);
    reg_property(registration, "length", "The length of the edge.", &EdgeView::length);
    reg_property(registration, "color", "The color of the edge", &EdgeView::color);
    reg_property(registration, "use_color", "If this is enabled, a user-defined color would be used for the Edge", &EdgeView::use_color);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool edgeViewRegistered = (registerEdgeView(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
