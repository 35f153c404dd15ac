#include "domain/scene/model/behaviours/point_on_frame.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

PointOnFrame::PointOnFrame() = default;
PointOnFrame::~PointOnFrame() = default;

const Registration<PointOnFrame> pointOnFrameRegistration{"PointOnFrame",
                                                          "",
                                                          {
                                                              {"frame", "", &PointOnFrame::frame},
                                                              {"relaxation_point", "", &PointOnFrame::relaxation_point},
                                                              {"local_position", "", &PointOnFrame::local_position},
                                                              {"is_active", "", &PointOnFrame::is_active},
                                                          }};

}  // namespace domain::scene::model::behaviour
