#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// One per rig: its version numbers, the texts it was built from, and the objects that belong to it.
class RigInfo : public Behaviour {
public:
    RigInfo();
    ~RigInfo() override;

    // Rev list count (int data, 0 while null).
    DataRefDef<int, 7> rev_list_count;
    // Major version (int data, 0 while null).
    DataRefDef<int, 7> major_version;
    // Minor version (int data, 0 while null).
    DataRefDef<int, 7> minor_version;
    // Proto json.
    std::string proto_json;
    // Qrt json.
    std::string qrt_json;
    // Related joints.
    std::vector<ObjectId> related_joints;
    // Rig objects.
    std::vector<ObjectId> rig_objects;
    // Related objects.
    std::vector<ObjectId> related_objects;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
