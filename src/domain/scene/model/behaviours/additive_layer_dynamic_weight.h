#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Gives one stacked additive layer a weight that changes from frame to frame.
class AdditiveLayerDynamicWeight : public Behaviour {
public:
    AdditiveLayerDynamicWeight();
    ~AdditiveLayerDynamicWeight() override;

    // The id of a stacked layer of the additive layer stack, never of the base layer.
    Guid layer_id;
    // An Animation-mode float Data (one value per frame) whose value at a frame is that layer's weight at the frame
    // (float data).
    DataRef<float> weight;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
