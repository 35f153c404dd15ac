#include "domain/scene/model/behaviours/value_type_names.h"

#include <cstdint>
#include <string>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"

namespace domain::scene::model::behaviour {

namespace {
constexpr std::array<std::string_view, 11> dataValueNames{"bool",        "int",      "float",    "Vector3f",
                                                          "Vector4f",    "Rotation", "Matrix3f", "Matrix4f",
                                                          "Quaternionf", "string",   "Vector3b"};
}  // namespace

const std::array<rttr::type, 11>& dataValueTypes() {
    static const std::array<rttr::type, 11> types{
        rttr::type::get<bool>(),
        rttr::type::get<int>(),
        rttr::type::get<float>(),
        rttr::type::get<Eigen::Vector3f>(),
        rttr::type::get<Eigen::Vector4f>(),
        rttr::type::get<math::Rotation>(),
        rttr::type::get<Eigen::Matrix3f>(),
        rttr::type::get<Eigen::Matrix4f>(),
        rttr::type::get<Eigen::Quaternionf>(),
        rttr::type::get<std::string>(),
        rttr::type::get<Eigen::Matrix<bool, 3, 1>>(),
    };
    return types;
}

std::string_view dataValueTypeName(const rttr::type& dest) {
    const auto& types = dataValueTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == dest) return dataValueNames[i];
    }
    return {};
}

std::string_view settingValueTypeName(const rttr::type& dest) {
    if (dest == rttr::type::get<bool>()) return "bool";
    if (dest == rttr::type::get<std::int8_t>()) return "int";
    return {};
}

namespace {
// The types exist before any worker thread can ask for them.
const bool valueTypesReady = (dataValueTypes(), true);
}  // namespace

}  // namespace domain::scene::model::behaviour
