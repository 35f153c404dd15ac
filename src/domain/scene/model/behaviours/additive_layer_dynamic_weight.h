#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Gives one stacked additive layer a weight that changes from frame to frame.
class AdditiveLayerDynamicWeight : public Behaviour {
public:
    AdditiveLayerDynamicWeight();
    ~AdditiveLayerDynamicWeight() override;

    // Additive layer id.
    Guid layer_id;
    // Weight (float data).
    DataRef<float> weight;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
