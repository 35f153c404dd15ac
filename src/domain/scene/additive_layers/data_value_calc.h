#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "domain/scene/additive_layers/dynamic_weight.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::additive_layers {

class Manager;
struct Layer;

// The value arithmetic of one additive layer: composing it onto the result below, the value
// it must store for an edited result, and the result below it. Immutable; read from many
// threads at once.
class DataValueCalc {
public:
    using Value = model::Data::Value;

    // Where a data's values live, resolved once per pass.
    struct Slot {
        common::GenericId<model::Data> id;
        std::uint64_t type = 0;
        std::uint64_t typeRank = 0;
        model::Data::Lerp_mode lerp = model::Data::Lerp_mode::Linear;
        bool supported = false;
    };

    DataValueCalc(const Manager& manager, int layerIndex);

    // Animation data of a value type from float to Matrix4f.
    bool isSupported(const model::Data& data) const;
    static bool dataTypeIsSupported(std::uint64_t type) { return type >= 2 && type <= 7; }
    // The layer weight at frame, without track weights, is exactly 0.
    bool weightIsZeroForFrame(std::size_t frame) const;
    Slot slotOf(const model::Data& data) const;

    // Result of a base or delta layer composed onto the result.
    std::optional<Value> calcRes(const model::Data& data, std::size_t frame) const;
    // Result of an override layer blended onto the result.
    std::optional<Value> calcBlendRes(const model::Data& data, std::size_t frame) const;
    // Base or delta layer: the value to store (above false) or the result below (above true).
    std::optional<Value> calcDelta(const model::Data& data, std::size_t frame, bool above) const;
    // The same for an override layer.
    std::optional<Value> calcBlend(const model::Data& data, std::size_t frame, bool above) const;

    std::optional<Value> calcRes(const Slot& slot, std::size_t frame) const;
    std::optional<Value> calcBlendRes(const Slot& slot, std::size_t frame) const;
    std::optional<Value> calcDelta(const Slot& slot, std::size_t frame, bool above) const;
    std::optional<Value> calcBlend(const Slot& slot, std::size_t frame, bool above) const;

private:
    // w, or nothing when 0; then V, or nothing when absent (NaN).
    std::optional<std::pair<float, Value>> weightAndValue(const Slot& slot, std::size_t frame) const;

    const Manager& manager_;
    int index_;
    WeightGetter weights_;
    const Layer& layer_;
    const model::Topology& topology_;
};

}  // namespace domain::scene::additive_layers
