#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks that the scene is in rigging mode and holds the rigging-mode tool's data.
class AnimationInfo : public Behaviour {
public:
    AnimationInfo();
    ~AnimationInfo() override;

    // Selected frame (int data, 0 while null).
    DataRefDef<int, 7> selected_frame;
    // Clone objects.
    std::vector<ObjectId> clone_objects;
    // Vps info.
    std::vector<ObjectId> vps_info;
    // Hidden objects.
    std::vector<ObjectId> hidden_objects;
    // Json data.
    std::string json_data;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
