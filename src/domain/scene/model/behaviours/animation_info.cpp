#include "domain/scene/model/behaviours/animation_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AnimationInfo::AnimationInfo() = default;
AnimationInfo::~AnimationInfo() = default;

namespace {

void registerAnimationInfo() {
    rttr::registration::class_<AnimationInfo> registration("AnimationInfo");
    reg_class(registration, "");
    reg_property(registration, "selected_frame", "", &AnimationInfo::selected_frame);
    reg_property(registration, "clone_objects", "", &AnimationInfo::clone_objects);
    reg_property(registration, "vps_info", "", &AnimationInfo::vps_info);
    reg_property(registration, "hidden_objects", "", &AnimationInfo::hidden_objects);
    reg_property(registration, "json_data", "", &AnimationInfo::json_data);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool animationInfoRegistered = (registerAnimationInfo(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
