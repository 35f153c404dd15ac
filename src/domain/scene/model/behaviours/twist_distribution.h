#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TriangleRelaxationFrame;

// Spreads twist along a list of relaxation frames.
class TwistDistribution : public Behaviour {
public:
    TwistDistribution();
    ~TwistDistribution() override;

    // Ordered along the limb: the first and the last frame are the ends between which the twist is distributed, the
    // others are inner frames (TriangleRelaxationFrame behaviours).
    std::vector<BehaviourRef<TriangleRelaxationFrame>> frames;
    // Smooth inner (bool data, false while null).
    DataRefDef<bool, 5> smooth_inner;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
