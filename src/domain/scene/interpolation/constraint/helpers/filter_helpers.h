#pragma once

#include <cstdint>
#include <typeindex>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/interpolation/constraint/indexed_constraints.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

// The data of id; "id not found: {}" when the topology does not hold it.
const model::Data& at(const common::GenericId<model::Data>& id, const model::Topology& topology);

namespace indexed_constraint {

// The behaviours of class B in the order of the topology's by-type index.
template <class B>
std::vector<const B*> behaviours_of(const model::Topology& topology) {
    const auto& byType = topology.behaviours().get<index::byType>();
    auto [first, last] = byType.equal_range(std::type_index(typeid(B)));
    std::vector<const B*> result;
    for (auto it = first; it != last; ++it) result.push_back(static_cast<const B*>(&**it));
    return result;
}

// A null id, or one the topology holds: a reference the build can resolve.
inline bool data_resolvable(const common::GenericId<model::Data>& id, const model::Topology& topology) {
    if (id.isNull()) return true;
    const auto& byId = topology.data().get<index::byId>();
    return byId.find(id) != byId.end();
}
inline bool data_set_and_present(const common::GenericId<model::Data>& id, const model::Topology& topology) {
    return !id.isNull() && data_resolvable(id, topology);
}

inline bool indexed(const Behaviour_id& id, const Id_map& map) {
    return !id.isNull() && map.count(id) != 0;
}

// The value reference of a data property: Default_rank for a null id, else the data's rank in
// the storage of its mode.
template <class Ref>
Value_ref<typename Ref::target_type> make_ref(const Ref& id, const model::Topology& topology) {
    using T = typename Ref::target_type;
    if (id.isNull()) {
        if constexpr (requires { Ref::default_kind; }) {
            return Value_ref<T>{Default_rank{static_cast<std::int32_t>(Ref::default_kind)}};
        } else {
            throw std::out_of_range("null data id without default value");
        }
    }
    const model::Data& data = at(id, topology);
    const auto rank = static_cast<std::int32_t>(topology.data().rank<model::data_type_rank_tag>(data));
    if (data.mode == model::Data::Mode::Static) return Value_ref<T>{Static_rank{rank}};
    // A Temporary data's rank counts only Temporary data: in a frame it names another data's slot.
    if (data.mode == model::Data::Mode::Temporary) return Value_ref<T>{Temporary_rank{rank}};
    return Value_ref<T>{Animation_rank{rank}};
}

// Position of data in the topology's data sequence.
int sequence_position(const model::Data& data, const model::Topology& topology);

inline int map_at(const Id_map& map, const Behaviour_id& id) {
    return map.at(id);
}

}  // namespace indexed_constraint
}  // namespace domain::scene::interpolation

namespace domain::scene::interpolation::indexed_constraint {

template <class... Ids>
bool all_resolvable(const model::Topology& topology, const Ids&... ids) {
    return (data_resolvable(ids, topology) && ...);
}

}  // namespace domain::scene::interpolation::indexed_constraint
