#include "domain/scene/model/behaviours/edge_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EdgeView::EdgeView() = default;
EdgeView::~EdgeView() = default;

const Registration<EdgeView> edgeViewRegistration{
    "EdgeView",
    "",
    {
        {"first_object", "The object from which the edge starts.", &EdgeView::first_object},
        {"second_object", "The object at which the edge ends", &EdgeView::second_object},
        {"length", "The length of the edge.", &EdgeView::length},
        {"color", "The color of the edge", &EdgeView::color},
        {"use_color", "If this is enabled, a user-defined color would be used for the Edge", &EdgeView::use_color},
    }};

}  // namespace domain::scene::model::behaviour
