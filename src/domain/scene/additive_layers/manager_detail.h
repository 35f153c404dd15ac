#pragma once

#include <unordered_set>
#include <vector>

#include "domain/scene/additive_layers/data_value_calc.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

// Helpers shared by the Manager's sources.
namespace domain::scene::additive_layers::detail {

// The slots of every Animation data, by Animation rank.
inline std::vector<DataValueCalc::Slot> animationSlots(const model::Topology& topology, const DataValueCalc& calc) {
    const auto& bucket = topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    std::vector<DataValueCalc::Slot> slots;
    slots.reserve(bucket.size());
    for (const auto* node : bucket) {
        const model::Data& data = *node;
        DataValueCalc::Slot slot;
        slot.id = data.id;
        slot.type = data.type;
        slot.lerp = data.lerpMode;
        slot.supported = calc.isSupported(data);
        slot.typeRank = topology.data().rank<model::data_type_rank_tag>(data);
        slots.push_back(slot);
    }
    return slots;
}

inline const std::unordered_set<common::GenericId<model::Data>>& noChangedData() {
    static const std::unordered_set<common::GenericId<model::Data>> none;
    return none;
}

// Messages of the Manager's warnings.
inline constexpr const char* kAiChangedToFixed =
    "Additive layer cannot have AI interpolation. It was changed to Fixed interpolation automatically";
inline constexpr const char* kCommandName = "Additive layers manager action";

}  // namespace domain::scene::additive_layers::detail
