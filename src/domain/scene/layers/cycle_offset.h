#pragma once

#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::layers {

// Rebuilds the cycle's offset record (created when absent, its mask kept): which Animation
// data of the layer's objects follow which root position and rotation across repetitions.
// statics: the model's static values. Nothing changes when a lookup fails.
void createCycleOffset(const model::Topology& topology, const model::Data_value_storage& statics, const Layer& layer,
                       Cycle& cycle);
// Stores mask in the cycle's offset record, which must exist.
void setCycleOffsetMask(Cycle& cycle, interpolation::Offset_mask mask);

}  // namespace domain::scene::layers
