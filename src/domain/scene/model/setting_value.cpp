#include "domain/scene/model/setting_value.h"

#include <variant>

namespace domain::scene::model {

std::byte encodeSettingValue(const Setting::Value& value) {
    return std::visit([](auto v) { return static_cast<std::byte>(static_cast<std::uint8_t>(v)); }, value);
}

Setting::Value decodeSettingValue(std::uint64_t type, std::byte byte) {
    if (type == 0) {
        return Setting::Value(std::in_place_index<0>, byte != std::byte{0});
    }
    return Setting::Value(std::in_place_index<1>, static_cast<std::int8_t>(byte));
}

}  // namespace domain::scene::model
