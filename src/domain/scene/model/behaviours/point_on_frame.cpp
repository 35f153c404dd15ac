#include "domain/scene/model/behaviours/point_on_frame.h"

#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointOnFrame::PointOnFrame() = default;
PointOnFrame::~PointOnFrame() = default;

namespace {

void registerPointOnFrame() {
    rttr::registration::class_<PointOnFrame> registration("PointOnFrame");
    reg_class(registration, "");
    reg_property(registration, "frame", "", &PointOnFrame::frame);
    reg_property(registration, "relaxation_point", "", &PointOnFrame::relaxation_point);
    reg_property(registration, "local_position", "", &PointOnFrame::local_position);
    reg_property(registration, "is_active", "", &PointOnFrame::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pointOnFrameRegistered = (registerPointOnFrame(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
