#include "domain/scene/layers/editors_subfunctions.h"

#include <algorithm>

#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model::editors_subfunctions {

namespace {
// Calls visit on every settings table of layer: the keys of all sections, the intervals
// of all sections, then the intervals of the cycles.
template <class Visit>
void forEachSettingsTable(layers::Layer& layer, Visit&& visit) {
    for (auto& [frame, section] : layer.sections) {
        visit(section.key.settingsValues);
    }
    for (auto& [frame, section] : layer.sections) {
        visit(section.interval.settingsValues);
    }
    for (auto& cycle : layer.cycles) {
        visit(cycle.following_interval.settingsValues);
    }
}
}  // namespace

std::size_t getAnimationSettingsBucketSize(const Topology& topology, const common::GenericId<ModelObject>& objectId) {
    return topology.settings()
        .bucket<domain::index::setting_type_rank_tag>(std::make_pair(Setting::Mode::Animation, objectId))
        .size();
}

std::pair<std::int32_t, std::uint64_t> getAnimationSettingRanks(const Topology& topology, const Setting& setting) {
    const auto objectRank = static_cast<std::int32_t>(access::type_rank::get(setting.objectId, topology));
    return {objectRank, access::type_rank::get(setting, topology)};
}

void addAnimationSettingToLayer(const Topology& topology, const Setting& setting, layers::Layer& layer,
                                const Setting::Value* value) {
    const auto [objectRank, settingRank] = getAnimationSettingRanks(topology, setting);
    const std::size_t count = getAnimationSettingsBucketSize(topology, setting.objectId);
    const std::byte byte = value != nullptr ? access::setting_value::convert(*value) : std::byte{0};
    forEachSettingsTable(layer, [&](layers::SettingsValues& table) {
        auto& bytes = table[objectRank];
        bytes.resize(count, std::byte{0});
        // Written also without a value: a surplus byte left at this rank must not become
        // the new setting's value.
        if (settingRank < bytes.size()) {
            bytes[settingRank] = byte;
        }
    });
}

void deleteAnimationSettingFromLayer(const Topology& topology, const Setting& setting, layers::Layer& layer) {
    const auto [objectRank, settingRank] = getAnimationSettingRanks(topology, setting);
    forEachSettingsTable(layer, [&](layers::SettingsValues& table) {
        auto found = table.find(objectRank);
        if (found == table.end() || found->second.size() <= settingRank) {
            return;
        }
        auto& bytes = found->second;
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(settingRank));
        if (bytes.empty()) {
            table.erase(found);
        }
    });
}

void eraseObjectRanksFromLayer(layers::Layer& layer, const std::unordered_set<std::int32_t>& objectRanks) {
    if (objectRanks.empty()) return;
    forEachSettingsTable(layer, [&](layers::SettingsValues& table) {
        // Removing entries keeps the order, so the sorted sequence is taken back as it is.
        auto entries = table.extract_sequence();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const auto& entry) { return objectRanks.count(entry.first) != 0; }),
                      entries.end());
        table.adopt_sequence(boost::container::ordered_unique_range, std::move(entries));
    });
}

}  // namespace domain::scene::model::editors_subfunctions
