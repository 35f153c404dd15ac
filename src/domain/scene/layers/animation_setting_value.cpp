#include "domain/scene/layers/animation_setting_value.h"

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "logger/scoped_logger.h"

namespace domain::scene::model::access::setting_value {

namespace {
// The layer that holds an Animation setting's owner.
template <class Layers>
auto& ownerLayer(const Setting& setting, Layers& layers) {
    // Animation settings are made only for objects; a constant among them is a broken model.
    const Setting* it = &setting;
    VK_CHECK(!it->objectId.isNull(), "an animation setting has an owner object");
    return layers.at(layers.layerIdByObjId(setting.objectId));
}

std::int32_t objectRankOf(const Setting& setting, const Topology& topology) {
    return static_cast<std::int32_t>(type_rank::get(setting.objectId, topology));
}

}  // namespace

Setting::Value get(const SettingId& settingId, Frame frame, const Topology& topology,
                   const layers::LayersContainer& layers) {
    const Setting& setting = findOrThrow(settingId, topology);
    if (setting.mode != Setting::Mode::Animation) {
        throw common::ZvkException("The current value retrieval logic for settings is only for animation settings");
    }
    const layers::Layer& layer = ownerLayer(setting, layers);
    return get(type_rank::get(setting, topology), setting.type, objectRankOf(setting, topology), frame, layer);
}

Setting::Value get(std::uint64_t settingRank, std::uint64_t type, std::int32_t objectRank, Frame frame,
                   const layers::Layer& layer) {
    const layers::SettingsValues& table = layer.actualKeyPos(frame) == frame
                                              ? layer.section(frame).key.settingsValues
                                              : layers::CyclesViewer(layer).getInterval(frame).settingsValues;
    return convert(table.at(objectRank).at(settingRank), type);
}

void set(const SettingId& settingId, Frame frame, const Topology& topology, layers::LayersContainer& layers,
         const Setting::Value& value) {
    const Setting& setting = findOrThrow(settingId, topology);
    if (setting.mode != Setting::Mode::Animation) {
        throw common::ZvkException("The current value change logic for settings is only for animation settings");
    }
    if (setting.type != value.index()) {
        throw common::ZvkException(
            fmt::format("The type setting does not match the previously set. Old type:{}, new type:{}", setting.type,
                        value.index()));
    }
    layers::Layer& layer = ownerLayer(setting, layers);
    const auto settingRank = type_rank::get(setting, topology);
    set(settingRank, objectRankOf(setting, topology), frame, layer, convert(value));
}

void set(std::uint64_t settingRank, std::int32_t objectRank, Frame frame, layers::Layer& layer, std::byte byte) {
    auto write = [&](layers::SettingsValues& table) {
        auto& bytes = table[objectRank];
        if (bytes.size() < settingRank + 1) {
            bytes.resize(settingRank + 1, std::byte{0});
        }
        bytes[settingRank] = byte;
    };
    if (layer.actualKeyPos(frame) == frame) {
        write(layer.section(frame).key.settingsValues);
        return;
    }
    layers::CyclesEditor(layer).changeInterval(
        frame, [&](layers::layer::Interval& interval) { write(interval.settingsValues); });
}

}  // namespace domain::scene::model::access::setting_value
