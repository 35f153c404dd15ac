#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/generic_id.h"
#include "domain/scene/model/data_value.h"
#include "domain/scene/model/typed_id.h"

namespace domain::scene::model {

struct ModelObject;

// One animatable value slot of an object (or a scene constant when it has no owner).
struct Data {
    // Where the value lives.
    enum class Mode : std::uint8_t {
        Static = 0,     // one value in the static frame
        Animation = 1,  // one value per animation frame
        Temporary = 2,  // computed per frame, never stored
    };
    // How two values of this data are interpolated.
    enum class Lerp_mode : std::uint8_t {
        Empty = 0,
        Linear = 1,
        Spherical = 2,
    };
    using Value = DataValue;
    // The id of a data whose value has type T.
    template <class T>
    using id_to = TypedId<Data, T>;
    // The id of a data whose value has type T and reads as the default Default while null.
    template <class T, DefaultData Default>
    using id_to_with_def = TypedIdWithDef<Data, T, Default>;

    // Identity of the data.
    common::GenericId<Data> id;
    // Owner object; null for the scene's constants.
    common::GenericId<ModelObject> objectId;
    // Name, unique only by convention within the owner.
    std::string name;
    Mode mode = Mode::Static;
    // Index of the value type in the data value list; fixed for life.
    std::uint64_t type = 0;
    Lerp_mode lerpMode = Lerp_mode::Linear;
    // Period of a cyclic value, read by the interpolation; absent unless set.
    std::optional<float> period;
    bool applyEulerFilter = true;
    bool explicitLinear = false;

    bool operator==(const Data&) const = default;
};

// "static", "animation" or "temporary".
const char* to_string(Data::Mode mode);

}  // namespace domain::scene::model
