#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TriangleRelaxationFrame::TriangleRelaxationFrame() = default;
TriangleRelaxationFrame::~TriangleRelaxationFrame() = default;

namespace {

void registerTriangleRelaxationFrame() {
    rttr::registration::class_<TriangleRelaxationFrame> registration("TriangleRelaxationFrame");
    reg_class(registration, "");
    reg_property(registration, "main_point", "", &TriangleRelaxationFrame::main_point);
    reg_property(registration, "direction_point", "", &TriangleRelaxationFrame::direction_point);
    reg_property(registration, "additional_point", "", &TriangleRelaxationFrame::additional_point);
    reg_property(registration, "main_direction_length", "", &TriangleRelaxationFrame::main_direction_length);
    reg_property(registration, "main_additional_length", "", &TriangleRelaxationFrame::main_additional_length);
    reg_property(registration, "additional_offset", "", &TriangleRelaxationFrame::additional_offset);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool triangleRelaxationFrameRegistered = (registerTriangleRelaxationFrame(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
