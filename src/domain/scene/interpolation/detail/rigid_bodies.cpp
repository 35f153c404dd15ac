#include "domain/scene/interpolation/detail/rigid_bodies.h"

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/setting.h"
#include "domain/scene/interpolation/setting_values.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::interpolation::detail {

namespace ic = indexed_constraint;

bool Frame_settings::exists(const ic::Setting_id& id) const {
    return settings.find(id) != nullptr;
}

bool Frame_settings::is_true(const ic::Setting_id& id) const {
    return exists(id) && value(id);
}

Frame_settings make_frame_settings(const Setting_storage& storage, const Setting_container& settings,
                                   const Layout& layout) {
    return Frame_settings{
        settings, [&storage, &settings, &layout](const ic::Setting_id& id) {
            return (std::to_integer<int>(load_setting_value(settings.at(id), storage, settings, layout)) & 1) != 0;
        }};
}

Rigid_bodies get_rigids(const model::Topology& topology, const Frame_settings& settings) {
    Rigid_bodies result;
    for (const auto* b : ic::behaviours_of<model::behaviour::RigidBody>(topology)) {
        if (!b->combine_with_parent.isNull() && !settings.exists(b->combine_with_parent)) continue;
        if (!b->active.isNull() && !settings.is_true(b->active)) continue;
        if (!ic::data_set_and_present(b->position, topology) || !ic::data_set_and_present(b->rotation, topology) ||
            !ic::data_set_and_present(b->mass, topology))
            continue;
        if (!ic::data_set_and_present(b->principal_moments, topology) &&
            !ic::data_set_and_present(b->ellipsoid, topology))
            continue;
        result.number[b->id] = static_cast<int>(result.bodies.size());
        result.bodies.push_back(b);
    }
    return result;
}

}  // namespace domain::scene::interpolation::detail
