#pragma once

#include <cstddef>
#include <unordered_map>
#include <variant>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::additive_layers {

class Manager;
struct Layer;

// The weight of one additive layer per frame, a snapshot taken when it is made: a constant
// or one weight per frame. Must not outlive its Manager or layer.
class WeightGetter {
public:
    using Weights = std::variant<float, std::vector<float>>;

    WeightGetter(const Manager& manager, const Layer& layer, Weights weights)
        : manager_(&manager), layer_(&layer), weights_(std::move(weights)) {}

    // The layer weight at frame (frames past a per-frame list repeat its last entry; an
    // empty list falls back to the layer's constant weight), times the data's track weight
    // when data is given and the weight is not 0.
    float getWeight(std::size_t frame, const common::GenericId<model::Data>* data) const;
    const Weights& weights() const { return weights_; }

private:
    const Manager* manager_;
    const Layer* layer_;
    Weights weights_;
};

// Links stacked layers to animated float weights ("weight" data of carrier objects in the
// base layer), hands out weight getters and keeps weight edits in the base layer.
class DynamicWeightProcessor {
public:
    using LayerId = Guid;
    using DataId = common::GenericId<model::Data>;

    explicit DynamicWeightProcessor(Manager& manager) : manager_(manager) {}

    // Rebuilds the links from the topology's AdditiveLayerDynamicWeight behaviours.
    void onTopologyChanged();
    // The weight getter of a layer (-1 the base layer).
    WeightGetter createWeightGetter(int layerIndex) const;
    // Adds the current stacked layer's values of every weight data to the base layer and
    // zeroes them in the current layer.
    void processDeltas(model::Animation_frames& base, model::Animation_frames& current, bool currentIsBase) const;
    // The weight data of a layer; std::out_of_range without a link.
    DataId getDataId(const LayerId& layer) const { return links_.at(layer); }
    bool isEmpty() const { return links_.empty(); }
    // Creates a carrier object with a "weight" data and the link for the stacked layer, as
    // one undo step; nothing for -1, simple mode or a layer already linked.
    void addDynamicWeightForStackedLayer(int index);
    // Deletes the link behaviour of the stacked layer in a session; the carrier stays.
    void deleteDynamicWeightForStackedLayer(int index);

private:
    Manager& manager_;
    std::unordered_map<LayerId, DataId> links_;
};

}  // namespace domain::scene::additive_layers
