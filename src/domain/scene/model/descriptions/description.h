#pragma once

#include <cstdint>
#include <string>

#include "common/generic_id.h"

namespace domain::scene::model::descriptions {

// A named hint telling the user interface how to show and edit a value: a slider, a
// file picker, a degree or colour view, or named choices for an integer.
struct Description {
    // Where a description comes from.
    enum class Type : std::uint8_t {
        Standard = 0,  // built in; the id is the name-based id of the name
        Custom = 1,    // added by a user or a script; saved with the scene
    };

    // Identity; unique in a storage.
    common::GenericId<Description> id;
    // Display name; several descriptions may share one.
    std::string name;
    // The hint as JSON text, e.g. {"Widget":{"Type":"Slider", "MinMaxValue":[0,1], "StepSize":0.01}}.
    std::string value;
    Type type = Type::Custom;

    friend bool operator==(const Description&, const Description&) = default;
};

// The id of a description.
using DescriptionId = common::GenericId<Description>;

}  // namespace domain::scene::model::descriptions
