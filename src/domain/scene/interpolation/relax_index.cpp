#include "domain/scene/interpolation/relax_index.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/setting.h"
#include "domain/scene/interpolation/setting_values.h"
#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/point_on_frame.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::interpolation {

const model::Data& at(const common::GenericId<model::Data>& id, const model::Topology& topology) {
    const auto& byId = topology.data().get<index::byId>();
    const auto found = byId.find(id);
    if (found == byId.end()) throw std::runtime_error(fmt::format("id not found: {}", common::to_string(id)));
    return *found;
}

namespace indexed_constraint {

bool is_active(const Setting_id& id, const Setting_container& settings, const Setting_value_fn& value) {
    if (id.isNull()) return true;
    if (settings.find(id) == nullptr) return false;
    return value(id);
}

bool is_frame_valid(const Behaviour_id& id, const Id_map& frames) {
    return indexed(id, frames);
}

bool is_frame_or_world_valid(const Behaviour_id& id, const Id_map& frames) {
    return id.isNull() || frames.count(id) != 0;
}

bool is_space_frame_valid(const Behaviour_id& id, const Id_map& frames) {
    return id.isNull() || frames.count(id) != 0;
}

int frame_index(const Behaviour_id& id, const Id_map& frames) {
    return id.isNull() ? -1 : frames.at(id);
}

void add_frame_dependencies(const Relax_index& index, int frame, Constraint_dependencies& dependencies) {
    if (frame < 0) return;
    const Frame& f = index.frames.at(static_cast<std::size_t>(frame));
    dependencies.add(f.main_point);
    dependencies.add(f.direction_point);
    dependencies.add(f.additional_point);
}

void add_chain_dependencies(const Relax_index& index, int chain, Constraint_dependencies& dependencies) {
    if (chain < 0) throw std::out_of_range("chain index");
    const Classic_chain& c = index.classic_chains.at(static_cast<std::size_t>(chain));
    for (const int frame : c.frames) add_frame_dependencies(index, frame, dependencies);
    dependencies.add(c.start_point);
    dependencies.add(c.end_point);
}

}  // namespace indexed_constraint

namespace {

namespace ic = indexed_constraint;

template <class Record, class Behaviours, class Context>
void append_records(std::vector<Record>& list, const Behaviours& kept, const Context& context) {
    list.reserve(kept.size());
    for (const auto* behaviour : kept) list.push_back(Record::make_index(*behaviour, context));
}

template <class Behaviours>
void fill_map(ic::Id_map& map, const Behaviours& kept) {
    map.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) map[kept[i]->id] = static_cast<int>(i);
}

}  // namespace

Relax_index load_relax_index(const Setting_storage& storage, const model::Topology& topology,
                             const Setting_container& settings, const Layout& layout) {
    const ic::Setting_value_fn value = [&](const ic::Setting_id& id) {
        const Setting& setting = settings.at(id);
        return (std::to_integer<int>(load_setting_value(setting, storage, settings, layout)) & 1) != 0;
    };
    ic::Build_context context{topology, settings, value, {}, {}, {}, {}};
    Relax_index index;
    index.point_data_flags.assign(topology.data().size(), false);

    const auto points = ic::Point::filter(context);
    fill_map(context.points, points);
    append_records(index.points, points, context);
    for (const auto& point : index.points)
        index.point_data_flags.at(static_cast<std::size_t>(point.data_position)) = true;

    const auto frames = ic::Frame::filter(context);
    fill_map(context.frames, frames);
    append_records(index.frames, frames, context);

    const auto chains = ic::Classic_chain::filter(context);
    fill_map(context.chains, chains);
    append_records(index.classic_chains, chains, context);

    const auto pofs = ic::Point_on_frame::filter(context);
    fill_map(context.points_on_frames, pofs);
    append_records(index.points_on_frames, pofs, context);

    append_records(index.connections, ic::Connection::filter(context), context);
    append_records(index.rotations, ic::Rotation::filter(context), context);
    append_records(index.translations, ic::Translation::filter(context), context);
    append_records(index.rotation_limits, ic::Rotation_limits::filter(context), context);
    append_records(index.distance_limits, ic::Distance_limit::filter(context), context);
    append_records(index.transformations, ic::Transformation::filter(context), context);
    append_records(index.stiff_chains, ic::Stiff_chain::filter(context), context);
    append_records(index.twist_distributions, ic::Twist_distribution::filter(context), context);
    append_records(index.poles, ic::Pole::filter(context), context);
    append_records(index.orthogonal_additionals, ic::Orthogonal_additional::filter(context, index.classic_chains),
                   context);
    return index;
}

}  // namespace domain::scene::interpolation
