#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The description of one part.
class PartScene : public Behaviour {
public:
    PartScene();
    ~PartScene() override;

    // Part type (int data, 0 while null).
    DataRefDef<int, 7> part_type;
    // Objects.
    std::vector<ObjectId> objects;
    // Object groups.
    std::vector<Guid> object_groups;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
