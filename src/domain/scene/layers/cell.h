#pragma once

#include <vector>

#include "domain/scene/layers/layer.h"

namespace domain::scene::layers {

// A cell standing for several layers, with a flag per property on which they disagree.
template <class CellT>
struct MixedCellT {
    CellT cell;
    bool keyPresenceMixed = false;
    bool velocitiesMixed = false;
    bool keyIkFkMixed = false;
    bool keyFixationMixed = false;
    bool labelMixed = false;
    bool intervalIkFkMixed = false;
    bool intervalFixationMixed = false;
    bool interpolationMixed = false;
};

namespace layer {
// The effective key and interval of layer at frame, cycles taken into account.
Cell getCell(const Layer& layer, Frame frame);
// The cell of several layers (not empty) at frame; the fields on which they disagree come
// from defaultKey and defaultInterval.
MixedCellT<Cell> mixCellFromLayers(Frame frame, const std::vector<const Layer*>& layers, const Key& defaultKey,
                                   const Interval& defaultInterval);
}  // namespace layer

}  // namespace domain::scene::layers
