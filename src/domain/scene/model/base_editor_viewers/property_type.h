#pragma once

#include <cstdint>

namespace domain::scene::model {

// The kind of a behaviour property as the query layer and the scripting interface report it.
enum class PropertyType : std::uint8_t {
    Undefined = 0,           // plain Guid, or a range of them
    DataType = 1,            // data id
    DataRangeType = 2,       // range of data ids
    SettingType = 3,         // setting id
    SettingRangeType = 4,    // range of setting ids
    ObjectType = 5,          // object id
    ObjectRangeType = 6,     // range of object ids
    BehaviourType = 7,       // behaviour id
    BehaviourRangeType = 8,  // range of behaviour ids
    AssetType = 9,           // asset id
    AssetRangeType = 10,     // range of asset ids
    StringType = 11,         // text
};

}  // namespace domain::scene::model
