#include "domain/scene/model/behaviours/animation_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AnimationInfo::AnimationInfo() = default;
AnimationInfo::~AnimationInfo() = default;

const Registration<AnimationInfo> animationInfoRegistration{"AnimationInfo",
                                                            "",
                                                            {
                                                                {"selected_frame", "", &AnimationInfo::selected_frame},
                                                                {"clone_objects", "", &AnimationInfo::clone_objects},
                                                                {"vps_info", "", &AnimationInfo::vps_info},
                                                                {"hidden_objects", "", &AnimationInfo::hidden_objects},
                                                                {"json_data", "", &AnimationInfo::json_data},
                                                            }};

}  // namespace domain::scene::model::behaviour
