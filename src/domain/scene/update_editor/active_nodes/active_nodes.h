#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "domain/scene/model/setting.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::update_editor {

class UpdateEditor;

// Which functions are active and what setting outputs are worth at one frame, given the data
// marked actual; filled by recalcActives only.
class ActiveNodes {
public:
    using DataIds = std::unordered_set<hierarchy_update::DataId>;

    explicit ActiveNodes(UpdateEditor* editor);

    // Compiles the graph and runs the rig selection at frame; the flags go to the selection.
    // On failure the previous answers stay whole.
    void recalcActives(std::uint64_t frame, bool isInterpolation, bool afterPhysics);
    bool isActive(const hierarchy_update::HyperedgeId& id) const { return active_.count(id); }
    void setActual(const hierarchy_update::DataId& id, bool actual);
    bool isActual(const hierarchy_update::DataId& id) const { return actuals_.count(id); }
    const DataIds& actuals() const { return actuals_; }
    std::optional<scene::model::Setting::Value> settingValue(const hierarchy_update::SettingId& id,
                                                             std::uint64_t type) const;
    // Whether the output reads as true at the last recalculation.
    bool isOutTrue(const hierarchy_update::SettingFunctionAttributeId& attribute) const;

private:
    UpdateEditor* editor_;
    DataIds actuals_;
    std::unordered_set<hierarchy_update::HyperedgeId> active_;
    std::unordered_map<hierarchy_update::SettingId, std::byte> settingValues_;
};

}  // namespace domain::update_editor
