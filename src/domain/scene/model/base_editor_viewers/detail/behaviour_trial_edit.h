#pragma once

// Private to the behaviour editor sources: trying a change on a private copy of a
// behaviour, and the id-type checks that the property and range edits share.

#include <memory>
#include <optional>
#include <utility>

#include <rttr/property.h>
#include <rttr/type.h>

#include "common/generic_id.h"
#include "domain/scene/model/behaviour.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::model::editor_detail {

using BehaviourId = common::GenericId<Behaviour>;

// The scene's behaviour with that id, or null.
const Behaviour* findBehaviour(const Topology& topology, const BehaviourId& behaviourId);
// The scene's behaviour with that id; throws common::ZvkException "Behaviour with id {} doesn't exist".
const Behaviour& behaviourOrThrow(const Topology& topology, const BehaviourId& behaviourId);

// Whether the two behaviours agree in everything an editor may change: the hidden flag,
// the field metadata and the values of text, id and id range properties.
bool sameEditableState(const Behaviour& a, const Behaviour& b);

// Puts changed in place of the behaviour with that id (re-indexed, reported modified).
void installBehaviour(Topology& topology, const BehaviourId& behaviourId, std::unique_ptr<Behaviour> changed);

// Runs edit (a function of Behaviour& returning a result) on a private copy of the
// behaviour and installs the copy only when it differs from the scene's behaviour, so an
// edit that changes nothing leaves the shared holder alone and reports nothing. An
// exception from edit leaves the scene's behaviour as it was.
template <class Edit>
auto trialEdit(Topology& topology, const BehaviourId& behaviourId, Edit&& edit) {
    const Behaviour& current = behaviourOrThrow(topology, behaviourId);
    std::unique_ptr<Behaviour> copy = clone(current);
    auto result = std::forward<Edit>(edit)(*copy);
    if (!sameEditableState(current, *copy)) {
        installBehaviour(topology, behaviourId, std::move(copy));
    }
    return result;
}

// The invalid type that a dangling id's value type is.
const rttr::type& invalidType();

// What an id points at (none for objects, assets and null ids; the invalid type for an
// id that names nothing): a data's value type, a setting's bool or signed 8-bit integer
// (also for settings only a rig-graph setting function produces), a behaviour's class.
std::optional<rttr::type> valueTypeOf(const Topology& topology, const common::GenericId<Data>& id);
std::optional<rttr::type> valueTypeOf(const Topology& topology, const common::GenericId<Setting>& id);
std::optional<rttr::type> valueTypeOf(const Topology& topology, const BehaviourId& id);
template <class Kind>
std::optional<rttr::type> valueTypeOf(const Topology&, const common::GenericId<Kind>&) {
    return std::nullopt;
}

// Whether the property holds Id (or is a range of Id), and, with a value type, whether
// its "dest" (when it has one) is exactly that type. Throws "unknown rttr type({})" for a
// property outside the property type list.
template <class Id>
bool check(const rttr::property& property, const std::optional<rttr::type>& valueType);
// Whether the property holds exactly the given value type's "dest".
bool checkDest(const rttr::property& property, const rttr::type& valueType);

}  // namespace domain::scene::model::editor_detail
