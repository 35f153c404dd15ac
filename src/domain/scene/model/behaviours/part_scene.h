#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The description of one part.
class PartScene : public Behaviour {
public:
    PartScene();
    ~PartScene() override;

    // The kind of part, with these numbers and names: (int data, 0 while null).
    DataRefDef<int, 7> part_type;
    // Lists the model objects of the part (kinds 3 and 4).
    std::vector<ObjectId> objects;
    // Lists the ids of the rig-graph groups that belong to the part (kinds 3 and 4); they are plain Guids, not typed
    // ids.
    std::vector<Guid> object_groups;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
