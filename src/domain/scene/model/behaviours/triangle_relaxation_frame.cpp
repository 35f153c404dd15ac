#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/relaxation_point.h"

namespace domain::scene::model::behaviour {

TriangleRelaxationFrame::TriangleRelaxationFrame() = default;
TriangleRelaxationFrame::~TriangleRelaxationFrame() = default;

const Registration<TriangleRelaxationFrame> triangleRelaxationFrameRegistration{
    "TriangleRelaxationFrame",
    "",
    {
        {"main_point", "", &TriangleRelaxationFrame::main_point},
        {"direction_point", "", &TriangleRelaxationFrame::direction_point},
        {"additional_point", "", &TriangleRelaxationFrame::additional_point},
        {"main_direction_length", "", &TriangleRelaxationFrame::main_direction_length},
        {"main_additional_length", "", &TriangleRelaxationFrame::main_additional_length},
        {"additional_offset", "", &TriangleRelaxationFrame::additional_offset},
    }};

}  // namespace domain::scene::model::behaviour
