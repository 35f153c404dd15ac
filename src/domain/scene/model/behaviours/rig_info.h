#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// One per rig: its version numbers, the texts it was built from, and the objects that belong to it.
class RigInfo : public Behaviour {
public:
    RigInfo();
    ~RigInfo() override;

    // Integer values kept with the rig; related_objects: further objects that belong with the rig (int data, 0 while
    // null).
    DataRefDef<int, 7> rev_list_count;
    // Integer values kept with the rig; related_objects: further objects that belong with the rig (int data, 0 while
    // null).
    DataRefDef<int, 7> major_version;
    // Integer values kept with the rig; related_objects: further objects that belong with the rig (int data, 0 while
    // null).
    DataRefDef<int, 7> minor_version;
    // A JSON text of the rig prototype; qrt_json: a JSON text of the quick rigging tool's data (the same kind of text
    // as QrtInfo's).
    std::string proto_json;
    // Qrt json.
    std::string qrt_json;
    // The skeleton joints that belong to the rig.
    std::vector<ObjectId> related_joints;
    // The objects that make up the rig.
    std::vector<ObjectId> rig_objects;
    // Related objects.
    std::vector<ObjectId> related_objects;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
