#include "domain/scene/interpolation/detail/lookup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation::detail {

void throw_id_not_found(const Guid& id) {
    throw std::runtime_error(fmt::format("id not found: {}", ::to_string(id)));
}

int object_position(const common::GenericId<model::ModelObject>& id, const model::Topology& topology) {
    const auto& objects = topology.objects().indices();
    const auto& byId = objects.get<domain::index::byId>();
    const auto it = byId.find(id);
    if (it == byId.end()) throw_id_not_found(id.guid());
    const auto& sequence = objects.get<domain::index::Sequence>();
    return static_cast<int>(objects.project<domain::index::Sequence>(it) - sequence.begin());
}

Found_data find_data(const common::GenericId<model::Data>& id, const model::Topology& topology) {
    const auto& data = topology.data().indices();
    const auto& byId = data.get<domain::index::byId>();
    const auto it = byId.find(id);
    if (it == byId.end()) throw_id_not_found(id.guid());
    const auto& sequence = data.get<domain::index::Sequence>();
    return {&*it, static_cast<int>(data.project<domain::index::Sequence>(it) - sequence.begin())};
}

int mode_rank(const model::Data& data, const model::Topology& topology) {
    return static_cast<int>(topology.data().rank<model::data_mode_rank_tag>(data));
}

}  // namespace domain::scene::interpolation::detail
