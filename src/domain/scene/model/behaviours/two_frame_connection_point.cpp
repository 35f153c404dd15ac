#include "domain/scene/model/behaviours/two_frame_connection_point.h"

#include "domain/scene/model/behaviours/point_on_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TwoFrameConnectionPoint::TwoFrameConnectionPoint() = default;
TwoFrameConnectionPoint::~TwoFrameConnectionPoint() = default;

namespace {

void registerTwoFrameConnectionPoint() {
    rttr::registration::class_<TwoFrameConnectionPoint> registration("TwoFrameConnectionPoint");
    reg_class(registration, "");
    reg_property(registration, "parent_point", "", &TwoFrameConnectionPoint::parent_point);
    reg_property(registration, "child_point", "", &TwoFrameConnectionPoint::child_point);
    reg_property(registration, "affects_parent", "", &TwoFrameConnectionPoint::affects_parent);
    reg_property(registration, "affects_child", "", &TwoFrameConnectionPoint::affects_child);
    reg_property(registration, "is_active", "", &TwoFrameConnectionPoint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool twoFrameConnectionPointRegistered = (registerTwoFrameConnectionPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
