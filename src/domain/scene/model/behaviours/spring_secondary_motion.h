#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Joint profile and spring parameters of spring secondary motion.
class SpringSecondaryMotion : public Behaviour {
public:
    SpringSecondaryMotion();
    ~SpringSecondaryMotion() override;

    // The profile of the joint: 0 "Dynamic", 1 "Kinematic", the values of the standard description "Enum JointProfile"
    // (int data, 0 while null).
    DataRefDef<int, 7> joint_profile;
    // Stiffness of the rotational spring (float data, 0 while null).
    DataRefDef<float, 9> rotation_stiffness;
    // Damping of the rotational spring (float data, 0 while null).
    DataRefDef<float, 9> rotation_damping;
    // Stiffness of the translational spring (float data, 0 while null).
    DataRefDef<float, 9> translation_stiffness;
    // Damping of the translational spring (float data, 0 while null).
    DataRefDef<float, 9> translation_damping;
    // True: rotation is matched globally; false: locally (the standard description "Enum RotationMatching" names the
    // two modes "Local" and "Global") (bool data, false while null).
    DataRefDef<bool, 5> global_rotation_matching;
    // True: translation is matched globally; false: locally (standard description "Enum TranslationMatching", the same
    // two modes) (bool data, false while null).
    DataRefDef<bool, 5> global_translation_matching;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
