#pragma once

#include <typeindex>
#include <utility>

#include <boost/multi_index/global_fun.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/random_access_index.hpp>

#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/detail/cow_ptr.h"
#include "domain/scene/model/detail/indexed_container.h"
#include "domain/scene/model/index_tags.h"

namespace domain::scene::model {

namespace detail {
namespace mi = boost::multi_index;

using BehaviourPtr = cow_ptr<Behaviour>;

// The run-time class of a behaviour (its most derived class).
inline std::type_index dynamic_index(const Behaviour& behaviour) {
    return std::type_index(typeid(behaviour));
}
// The parent object a Basic behaviour stores; null for every other behaviour.
common::GenericId<ModelObject> parent(const Behaviour& behaviour);

// A member of the held behaviour, read without detaching.
template <auto Member>
struct cow_key;
template <class Value, Value Behaviour::*Member>
struct cow_key<Member> {
    using result_type = Value;
    const Value& operator()(const BehaviourPtr& holder) const { return (*holder).*Member; }
};

inline std::type_index dynamicIndexOf(const BehaviourPtr& holder) {
    return dynamic_index(*holder);
}
inline std::pair<std::type_index, common::GenericId<ModelObject>> typeAndObjectOf(const BehaviourPtr& holder) {
    return {dynamic_index(*holder), holder->objectId};
}
inline common::GenericId<ModelObject> parentOf(const BehaviourPtr& holder) {
    return parent(*holder);
}

using behaviour_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, cow_key<&Behaviour::id>, std::hash<common::GenericId<Behaviour>>>,
    mi::hashed_non_unique<mi::tag<index::byTypeAndObjectId>,
                          mi::global_fun<const BehaviourPtr&,
                                         std::pair<std::type_index, common::GenericId<ModelObject>>, &typeAndObjectOf>,
                          key_hash<std::pair<std::type_index, common::GenericId<ModelObject>>>>,
    mi::hashed_non_unique<mi::tag<index::byObjectId>, cow_key<&Behaviour::objectId>,
                          std::hash<common::GenericId<ModelObject>>>,
    mi::hashed_non_unique<mi::tag<index::byType>,
                          mi::global_fun<const BehaviourPtr&, std::type_index, &dynamicIndexOf>>,
    mi::hashed_non_unique<mi::tag<index::byParent>,
                          mi::global_fun<const BehaviourPtr&, common::GenericId<ModelObject>, &parentOf>,
                          std::hash<common::GenericId<ModelObject>>>,
    mi::random_access<mi::tag<index::Sequence>>>;
}  // namespace detail

// The scene's behaviours, held copy-on-write: by id, by (class, owner), owner, class, the
// parent a Basic behaviour stores, and in insertion order; the notifier comes last.
class BehaviourContainer : public detail::indexed_container<detail::BehaviourPtr, detail::behaviour_indices,
                                                            detail::notifier_position::last, 5> {};

}  // namespace domain::scene::model
