#include "domain/scene/model/behaviours/rig_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RigInfo::RigInfo() = default;
RigInfo::~RigInfo() = default;

const Registration<RigInfo> rigInfoRegistration{"RigInfo",
                                                "",
                                                {
                                                    {"rev_list_count", "", &RigInfo::rev_list_count},
                                                    {"major_version", "", &RigInfo::major_version},
                                                    {"minor_version", "", &RigInfo::minor_version},
                                                    {"proto_json", "", &RigInfo::proto_json},
                                                    {"qrt_json", "", &RigInfo::qrt_json},
                                                    {"related_joints", "", &RigInfo::related_joints},
                                                    {"rig_objects", "", &RigInfo::rig_objects},
                                                    {"related_objects", "", &RigInfo::related_objects},
                                                }};

}  // namespace domain::scene::model::behaviour
