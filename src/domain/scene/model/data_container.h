#pragma once

#include <utility>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>

#include "domain/scene/model/data.h"
#include "domain/scene/model/detail/indexed_container.h"
#include "domain/scene/model/index_tags.h"

namespace domain::scene::model {

namespace detail {
namespace mi = boost::multi_index;

// The mode of a data or setting.
template <class Record>
struct mode_proj {
    typename Record::Mode operator()(const Record& record) const { return record.mode; }
};
// (mode, value type) of a data.
struct data_type_proj {
    std::pair<Data::Mode, std::uint64_t> operator()(const Data& data) const { return {data.mode, data.type}; }
};

using data_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, mi::member<Data, common::GenericId<Data>, &Data::id>,
                      std::hash<common::GenericId<Data>>>,
    mi::hashed_non_unique<mi::tag<index::byObjectId>, mi::member<Data, common::GenericId<ModelObject>, &Data::objectId>,
                          std::hash<common::GenericId<ModelObject>>>,
    mi::hashed_non_unique<mi::tag<index::byName>, mi::member<Data, std::string, &Data::name>>,
    mi::random_access<mi::tag<index::Sequence>>>;
}  // namespace detail

// The scene's data: notifier first; by id, owner, name, insertion order; ranks by mode and
// by (mode, value type).
class DataContainer
    : public detail::indexed_container<Data, detail::data_indices, detail::notifier_position::first, 3,
                                       detail::ranked_bucket<data_mode_rank_tag, detail::mode_proj<Data>>,
                                       detail::ranked_bucket<data_type_rank_tag, detail::data_type_proj>> {};

}  // namespace domain::scene::model
