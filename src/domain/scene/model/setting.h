#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "common/generic_id.h"
#include "domain/scene/model/typed_id.h"

namespace domain::scene::model {

struct ModelObject;

// A small boolean or integer switch of an object (or a scene constant).
struct Setting {
    enum class Mode : std::int32_t {
        Static = 0,     // one byte in the static settings buffer
        Animation = 1,  // one byte per key and interval of the owner's layer
    };
    // bool (alternative 0) or signed 8-bit integer (alternative 1), stored as one byte.
    using Value = std::variant<bool, std::int8_t>;
    // The id of a setting whose value has type T and reads as the default Default while null.
    template <class T, DefaultSetting Default>
    using id_to_with_def = TypedIdWithDef<Setting, T, Default>;

    // Identity of the setting.
    common::GenericId<Setting> id;
    std::string name;
    // Owner object; null for constants.
    common::GenericId<ModelObject> objectId;
    // Index of the value's alternative in Value.
    std::uint64_t type = 0;
    Mode mode = Mode::Static;

    bool operator==(const Setting&) const = default;
};

}  // namespace domain::scene::model
