#pragma once

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>

#include "domain/scene/model/detail/indexed_container.h"
#include "domain/scene/model/index_tags.h"
#include "domain/scene/model/model_object.h"

namespace domain::scene::model {

namespace detail {
namespace mi = boost::multi_index;
using model_object_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, mi::member<ModelObject, common::GenericId<ModelObject>, &ModelObject::id>,
                      std::hash<common::GenericId<ModelObject>>>,
    mi::hashed_non_unique<mi::tag<index::byName>, mi::member<ModelObject, std::string, &ModelObject::name>>,
    mi::random_access<mi::tag<index::Sequence>>>;
}  // namespace detail

// The scene's objects: notifier first; by id, by name, and in insertion order (an
// object's position there is its object rank).
class ModelObjectContainer
    : public detail::indexed_container<ModelObject, detail::model_object_indices, detail::notifier_position::first, 2> {
};

}  // namespace domain::scene::model
