#include "domain/scene/model/behaviours/two_frame_connection_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/point_on_frame.h"

namespace domain::scene::model::behaviour {

TwoFrameConnectionPoint::TwoFrameConnectionPoint() = default;
TwoFrameConnectionPoint::~TwoFrameConnectionPoint() = default;

const Registration<TwoFrameConnectionPoint> twoFrameConnectionPointRegistration{
    "TwoFrameConnectionPoint",
    "",
    {
        {"parent_point", "", &TwoFrameConnectionPoint::parent_point},
        {"child_point", "", &TwoFrameConnectionPoint::child_point},
        {"affects_parent", "", &TwoFrameConnectionPoint::affects_parent},
        {"affects_child", "", &TwoFrameConnectionPoint::affects_child},
        {"is_active", "", &TwoFrameConnectionPoint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
