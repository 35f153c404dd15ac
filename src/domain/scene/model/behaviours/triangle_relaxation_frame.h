#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RelaxationPoint;

// An orthonormal frame spanned by three relaxation points, with the distances that keep the triangle's shape.
class TriangleRelaxationFrame : public Behaviour {
public:
    TriangleRelaxationFrame();
    ~TriangleRelaxationFrame() override;

    // Main point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> main_point;
    // Direction point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> direction_point;
    // Additional point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> additional_point;
    // The distance from main_point to direction_point (float data, 0 while null).
    DataRefDef<float, 9> main_direction_length;
    // The distance of additional_point from the line through main_point and direction_point (not its distance from
    // main_point) (float data, 0 while null).
    DataRefDef<float, 9> main_additional_length;
    // The signed distance, along the Z axis and measured from main_point, of the foot of the perpendicular dropped from
    // additional_point onto that line (float data, 0 while null).
    DataRefDef<float, 9> additional_offset;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
