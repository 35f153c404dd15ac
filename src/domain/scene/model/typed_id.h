#pragma once

#include <type_traits>

#include "common/generic_id.h"

namespace domain::scene::model {

// Default kinds of data and setting references; the enumerators and their values
// live with the scene model's default tables.
enum class DefaultData;
enum class DefaultSetting;

// An id of kind Kind whose target has the value type or class Target. Adds no
// storage to the untyped id and converts to it, so containers of untyped ids and
// the reflection registry can treat it as one.
template <typename Kind, typename Target>
class TypedId : public common::GenericId<Kind> {
public:
    // The untyped id this one refines.
    using untyped_type = common::GenericId<Kind>;
    // The value type or class of the referenced entity.
    using target_type = Target;

    using common::GenericId<Kind>::GenericId;
    constexpr TypedId() noexcept = default;
    // Types an untyped id.
    constexpr TypedId(const untyped_type& id) noexcept : untyped_type(id) {}

    // The untyped id.
    constexpr const untyped_type& untyped() const noexcept { return *this; }
};

// A typed id whose null value reads as the default kind Default.
template <typename Kind, typename Target, auto Default>
class TypedIdWithDef : public TypedId<Kind, Target> {
public:
    // The default kind (a DefaultData or DefaultSetting enumerator).
    static constexpr auto default_kind = Default;

    using TypedId<Kind, Target>::TypedId;
    constexpr TypedIdWithDef() noexcept = default;
};

}  // namespace domain::scene::model
