#include "domain/scene/model/default_values.h"

#include <cstdint>
#include <map>
#include <stdexcept>

namespace domain::scene::model {

namespace {
template <class Map, class Key>
const auto& lookup(const Map& map, Key key) {
    auto found = map.find(key);
    if (found == map.end()) {
        throw std::out_of_range("map::at:  key not found");
    }
    return found->second;
}
}  // namespace

const Data::Value& defaultValue(DefaultData kind) {
    using enum DefaultData;
    static const std::map<DefaultData, Data::Value> table{
        {Zero3, Eigen::Vector3f(0.f, 0.f, 0.f)},
        {One3, Eigen::Vector3f(1.f, 1.f, 1.f)},
        {Up3, Eigen::Vector3f(0.f, 1.f, 0.f)},
        {IdentityRotation, math::Rotation()},
        {NoAxes, common::Vector3b(false, false, false)},
        {False, false},
        {True, true},
        {IntZero, 0},
        {EmptyText, std::string()},
        {FloatZero, 0.f},
        {FloatOne, 1.f},
        {IdentityMatrix4, Eigen::Matrix4f(Eigen::Matrix4f::Identity())},
        {Origin, Eigen::Vector3f(0.f, 0.f, 0.f)},
    };
    return lookup(table, kind);
}

const Setting::Value& defaultValue(DefaultSetting kind) {
    using enum DefaultSetting;
    static const std::map<DefaultSetting, Setting::Value> table{
        {False, Setting::Value(std::in_place_index<0>, false)},
        {True, Setting::Value(std::in_place_index<0>, true)},
        {IntZero, Setting::Value(std::in_place_index<1>, std::int8_t{0})},
    };
    return lookup(table, kind);
}

}  // namespace domain::scene::model
