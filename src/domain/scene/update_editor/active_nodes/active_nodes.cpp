#include "domain/scene/update_editor/active_nodes/active_nodes.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/setting_values.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace interpolation = scene::interpolation;

ActiveNodes::ActiveNodes(UpdateEditor* editor) : editor_(editor) {
    actuals_.max_load_factor(1.0f);
    active_.max_load_factor(1.0f);
    settingValues_.max_load_factor(1.0f);
}

void ActiveNodes::recalcActives(std::uint64_t frame, bool isInterpolation, bool afterPhysics) {
    const auto& topology = editor_->topology();
    static const scene::layers::Layers noLayers;
    const auto* provided = editor_->layers();
    const scene::layers::Layers& layers = provided ? *provided : noLayers;
    const interpolation::Update update = interpolation::generate_update(topology, scene::rig_node::Rig_context{});
    const interpolation::Layout layout = interpolation::generate_layout(layers, topology);
    const int at = static_cast<int>(frame);
    const std::vector<interpolation::Cell> cut = interpolation::generate_cut(at, layout);
    const auto& settings = editor_->settings();
    std::vector<std::byte> computed;
    const interpolation::Setting_storage storage{at, &layers, &settings, &computed, &cut};
    const std::vector<hu::DataId> actual(actuals_.begin(), actuals_.end());
    const auto regular =
        update.select_rig(at, topology, layers, settings, computed, actual, isInterpolation, afterPhysics, false);
    std::vector<std::byte> temporaryComputed;
    const auto temporary = update.select_temporary_rig(at, topology, layers, settings, temporaryComputed);

    // Both answers are built aside and replace the old ones only when complete.
    std::unordered_set<hu::HyperedgeId> active;
    active.max_load_factor(1.0f);
    for (const int index : regular) active.insert(update.regular_ids.at(static_cast<std::size_t>(index)));
    for (const int index : temporary) active.insert(update.temporary_ids.at(static_cast<std::size_t>(index)));
    std::unordered_map<hu::SettingId, std::byte> values;
    values.max_load_factor(1.0f);
    for (std::size_t position = 0; position < update.settings.size(); ++position) {
        const auto& setting = update.settings.at_position(static_cast<int>(position));
        values.emplace(setting.id,
                       interpolation::load_setting_value(static_cast<int>(position), storage, update.settings, layout));
    }
    active_.swap(active);
    settingValues_.swap(values);
}

void ActiveNodes::setActual(const hu::DataId& id, bool actual) {
    if (actual) {
        actuals_.insert(id);
    } else {
        actuals_.erase(id);
    }
}

std::optional<scene::model::Setting::Value> ActiveNodes::settingValue(const hu::SettingId& id,
                                                                      std::uint64_t type) const {
    const auto it = settingValues_.find(id);
    if (it == settingValues_.end()) return {};
    return scene::model::access::setting_value::convert(it->second, type);
}

bool ActiveNodes::isOutTrue(const hu::SettingFunctionAttributeId& attribute) const {
    const hu::SettingFunction function = editor_->update().settingFunctionById(attribute.function_id);
    if (attribute.attribute_id >= function.output_ids.size() || attribute.attribute_id >= function.outputs.size()) {
        throw std::runtime_error(function.function_name + " does not have id " +
                                 std::to_string(attribute.attribute_id));
    }
    const auto type = function.outputs[attribute.attribute_id].type.index();
    const auto value = settingValue(hu::SettingId(function.output_ids[attribute.attribute_id]), type);
    if (!value) return false;
    if (const auto* flag = std::get_if<bool>(&*value)) return *flag;
    return std::get<std::int8_t>(*value) != 0;
}

}  // namespace domain::update_editor
