#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <rttr/property.h>
#include <rttr/rttr_enable.h>
#include <rttr/type.h>

#include "common/generic_id.h"
#include "domain/scene/model/detail/rttr_id_traits.h"
#include "domain/scene/model/typed_id.h"

namespace domain::scene::model {

struct ModelObject;

// How one reflected property, or one field of a range property, is presented.
struct BehaviourFieldMetadata {
    // Public alias of a whole property, or the name of one field of a range.
    std::string alias;
    // Hidden from the object properties view; the value stays readable and writable.
    bool hidden = false;

    friend bool operator==(const BehaviourFieldMetadata&, const BehaviourFieldMetadata&) = default;
};

// Hashes a reflected property by its name; an invalid property hashes to 0.
struct RttrFieldPropertyHash {
    std::size_t operator()(const rttr::property& property) const noexcept;
};

// One metadata record for a whole property, or one per field of a range property.
using BehaviourFieldEntry = std::variant<BehaviourFieldMetadata, std::vector<BehaviourFieldMetadata>>;
// The field metadata of one behaviour, keyed by the reflected property.
using BehaviourFieldsTopology = std::unordered_map<rttr::property, BehaviourFieldEntry, RttrFieldPropertyHash>;

// A component attached to one model object. Its state is the four fields below and
// the reflected properties of its most derived class, registered by class name.
class Behaviour {
public:
    // The id of a behaviour that must be of class X.
    template <typename X>
    using id_to = TypedId<Behaviour, X>;

    Behaviour() = default;
    Behaviour(const Behaviour&) = default;
    Behaviour& operator=(const Behaviour&) = default;
    virtual ~Behaviour();

    // The behaviour's identity, unique in a topology.
    common::GenericId<Behaviour> id;
    // The object that carries the behaviour.
    common::GenericId<ModelObject> objectId;
    // The whole behaviour is hidden.
    bool hidden = false;
    // Aliases, hidden flags and named fields of the reflected properties.
    BehaviourFieldsTopology fieldsTopology;

    RTTR_ENABLE()
};

// A new behaviour of the source's most derived class with equal reflected state and
// equal base fields; lists are copied, never shared. Members a class keeps out of the
// registry are copied too when the class set a copy for them.
std::unique_ptr<Behaviour> clone(const Behaviour& source);

// Copies the members of one class that are not registered properties (invisible to
// clone's walk over the registry); source and copy are of that class.
using CopyUnregisteredMembers = void (*)(const Behaviour& source, Behaviour& copy);
// Sets the copy clone uses for class type; called while the library loads.
void setUnregisteredMembersCopy(std::type_index type, CopyUnregisteredMembers copy);

// A new default-constructed behaviour of the registered behaviour class typeName;
// null when no registered type of that name derives from Behaviour.
std::unique_ptr<Behaviour> createBehaviour(std::string_view typeName);

}  // namespace domain::scene::model
