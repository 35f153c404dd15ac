#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/setting.h"
#include "domain/scene/model/behaviours/relaxation_point.h"

namespace domain::scene::interpolation::indexed_constraint {

int sequence_position(const model::Data& data, const model::Topology& topology) {
    // The data of a topology are held as ranked nodes deriving from Data.
    const auto& node = static_cast<const model::DataContainer::node_type&>(data);
    const auto& sequence = topology.data().get<index::Sequence>();
    return static_cast<int>(sequence.iterator_to(node) - sequence.begin());
}

namespace {
bool setting_null_or_present(const Setting_id& id, const Setting_container& settings) {
    return id.isNull() || settings.find(id) != nullptr;
}
bool setting_value_or_false(const Setting_id& id, const Build_context& context) {
    return !id.isNull() && context.setting_value(id);
}
}  // namespace

std::vector<const bh::RelaxationPoint*> Point::filter(const Build_context& context) {
    std::vector<const bh::RelaxationPoint*> kept;
    for (const auto* b : behaviours_of<bh::RelaxationPoint>(context.topology)) {
        if (data_set_and_present(b->global_position, context.topology) &&
            data_set_and_present(b->cached_global_position, context.topology) &&
            setting_null_or_present(b->is_fixed, context.settings) &&
            setting_null_or_present(b->is_actual, context.settings) &&
            setting_null_or_present(b->set_after_relaxation, context.settings))
            kept.push_back(b);
    }
    return kept;
}

Point Point::make_index(const bh::RelaxationPoint& behaviour, const Build_context& context) {
    Point point;
    point.global_position = make_ref(behaviour.global_position, context.topology);
    point.cached_global_position = make_ref(behaviour.cached_global_position, context.topology);
    point.data_position = sequence_position(at(behaviour.global_position, context.topology), context.topology);
    point.is_actual = setting_value_or_false(behaviour.is_actual, context);
    point.is_fixed = setting_value_or_false(behaviour.is_fixed, context);
    point.set_after_relaxation = setting_value_or_false(behaviour.set_after_relaxation, context);
    return point;
}

}  // namespace domain::scene::interpolation::indexed_constraint
