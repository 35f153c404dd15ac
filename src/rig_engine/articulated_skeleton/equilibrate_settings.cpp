#include "rig_engine/articulated_skeleton/equilibrate_settings.h"

#include <cmath>
#include <limits>

namespace rig_engine::articulated_skeleton {

bool apply_equilibrate_setting(Equilibrate_settings& settings, std::string_view key, double value) {
    if (!std::isfinite(value)) return false;
    for (const auto& entry : equilibrate_setting_keys) {
        if (entry.key != key) continue;
        const double scaled = value * entry.scale;
        if (const auto* field = std::get_if<int Equilibrate_settings::*>(&entry.field)) {
            const double truncated = std::trunc(scaled);
            if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max()) {
                return false;
            }
            settings.** field = static_cast<int>(truncated);
        } else if (const auto* field = std::get_if<double Equilibrate_settings::*>(&entry.field)) {
            settings.** field = scaled;
        } else {
            settings.*std::get<bool Equilibrate_settings::*>(entry.field) = scaled != 0.0;
        }
        return true;
    }
    return false;
}

}  // namespace rig_engine::articulated_skeleton
