#include "domain/scene/model/behaviours/rig_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigInfo::RigInfo() = default;
RigInfo::~RigInfo() = default;

namespace {

void registerRigInfo() {
    rttr::registration::class_<RigInfo> registration("RigInfo");
    reg_class(registration, "");
    reg_property(registration, "rev_list_count", "", &RigInfo::rev_list_count);
    reg_property(registration, "major_version", "", &RigInfo::major_version);
    reg_property(registration, "minor_version", "", &RigInfo::minor_version);
    reg_property(registration, "proto_json", "", &RigInfo::proto_json);
    reg_property(registration, "qrt_json", "", &RigInfo::qrt_json);
    reg_property(registration, "related_joints", "", &RigInfo::related_joints);
    reg_property(registration, "rig_objects", "", &RigInfo::rig_objects);
    reg_property(registration, "related_objects", "", &RigInfo::related_objects);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rigInfoRegistered = (registerRigInfo(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
