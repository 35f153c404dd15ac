#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rttr/property.h>

#include "domain/scene/model/behaviour.h"

namespace domain::scene::model {

// What a public name of a behaviour denotes: a property, or one field of a range property
// in field mode.
struct ResolvedBehaviourField {
    rttr::property property;
    // Engaged when the name is a field of a range in field mode.
    std::optional<std::size_t> fieldIndex;
};

// Kind of a behaviour property, its position in the property type list: 0 text, 1 Guid,
// 2 to 6 asset, data, setting, behaviour and object ids; 7 to 12 ranges (pointers to
// vectors) of Guids and of the five id kinds. Throws "unknown rttr type({})" for any
// other type.
std::size_t behaviourPropertyKind(const rttr::type& type);

// The property or field that name denotes, if any.
std::optional<ResolvedBehaviourField> resolveBehaviourField(const Behaviour& behaviour, std::string_view name);
// Whether the property is a range in field mode.
bool usesTopologicalBehaviourFields(const Behaviour& behaviour, const rttr::property& property);
// Whether the behaviour has any field metadata.
bool hasBehaviourFieldsTopology(const Behaviour& behaviour);
// The hidden flag of a public name; throws when the name resolves to nothing.
bool isBehaviourFieldHidden(const Behaviour& behaviour, std::string_view name);

// The operations below return false when they refuse, leaving the behaviour unchanged.

// Removes every alias, hidden flag and field list; always true.
bool clearBehaviourFieldsTopology(Behaviour& behaviour);
// Puts a range into field mode with one field per name (an empty range grows to that length).
bool defineBehaviourFields(Behaviour& behaviour, std::string_view propertyName,
                           const std::vector<std::string>& fieldNames);
// Sets the hidden flag of a property or field by public name.
bool setBehaviourFieldHidden(Behaviour& behaviour, std::string_view name, bool hidden);
// Returns a range to plain mode (its metadata removed, its elements kept).
bool useBehaviourPropertyAsRange(Behaviour& behaviour, std::string_view propertyName);
// Gives a property (not a range in field mode) an additional unique public name.
bool setBehaviourPropertyAlias(Behaviour& behaviour, std::string_view propertyName, std::string_view alias);
// Empties a property's alias, keeping its hidden flag.
bool clearBehaviourPropertyAlias(Behaviour& behaviour, std::string_view propertyName);
// Appends a field (and a null element) to a range in field mode.
bool addBehaviourField(Behaviour& behaviour, std::string_view propertyName, std::string_view fieldName);
// Renames a field; true at once when the names are equal.
bool renameBehaviourField(Behaviour& behaviour, std::string_view oldName, std::string_view newName);
// Removes a field and its element of the range.
bool deleteBehaviourField(Behaviour& behaviour, std::string_view fieldName);

namespace detail {
// Whether the property is a range (kinds 7 to 12); false for an invalid property.
bool isRangeProperty(const rttr::property& property);
// Whether the property names, aliases and field names of candidate are pairwise distinct.
bool hasUniquePublicNames(const Behaviour& behaviour, const BehaviourFieldsTopology& candidate);
// Number of elements of a range property; 0 for single values.
std::size_t rangeLength(Behaviour& behaviour, const rttr::property& property);
// Resizes a range property, appending null ids.
void resizeRange(Behaviour& behaviour, const rttr::property& property, std::size_t length);
// Erases element index of a range property.
void eraseRangeElement(Behaviour& behaviour, const rttr::property& property, std::size_t index);
}  // namespace detail

}  // namespace domain::scene::model
