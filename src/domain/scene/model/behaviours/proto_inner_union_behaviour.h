#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks the inner object of a rig element: the object whose behaviour TechnicalLinks inner links to.
class ProtoInnerUnionBehaviour : public Behaviour {
public:
    ProtoInnerUnionBehaviour();
    ~ProtoInnerUnionBehaviour() override;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
