#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/materials_link.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_blendshape.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/texture.h"
#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/default_values.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model::behaviour::detail {

// The spelled-out aliases of the class headers must be Eigen's own types.
static_assert(std::is_same_v<Vector3f, Eigen::Vector3f>);
static_assert(std::is_same_v<Vector4f, Eigen::Vector4f>);
static_assert(std::is_same_v<Matrix3f, Eigen::Matrix3f>);
static_assert(std::is_same_v<Matrix4f, Eigen::Matrix4f>);
static_assert(std::is_same_v<Quaternionf, Eigen::Quaternionf>);
static_assert(std::is_same_v<Vector3b, Eigen::Matrix<bool, 3, 1>>);

// The class headers spell references without the model's record headers; they are
// the model's own typed ids.
static_assert(std::is_same_v<DataRef<float>, Data::id_to<float>>);
static_assert(std::is_same_v<DataRefDef<Vector3f, 0>, Data::id_to_with_def<Eigen::Vector3f, DefaultData::Zero3>>);
static_assert(std::is_same_v<SettingRefDef<bool, 1>, Setting::id_to_with_def<bool, DefaultSetting::True>>);
static_assert(std::is_same_v<BehaviourRef<Behaviour>, Behaviour::id_to<Behaviour>>);

template <>
rttr::type destType<bool>() {
    return rttr::type::get<bool>();
}
template <>
rttr::type destType<int>() {
    return rttr::type::get<int>();
}
template <>
rttr::type destType<float>() {
    return rttr::type::get<float>();
}
template <>
rttr::type destType<Vector3f>() {
    return rttr::type::get<Vector3f>();
}
template <>
rttr::type destType<Vector4f>() {
    return rttr::type::get<Vector4f>();
}
template <>
rttr::type destType<Rotation>() {
    return rttr::type::get<Rotation>();
}
template <>
rttr::type destType<Matrix3f>() {
    return rttr::type::get<Matrix3f>();
}
template <>
rttr::type destType<Matrix4f>() {
    return rttr::type::get<Matrix4f>();
}
template <>
rttr::type destType<Quaternionf>() {
    return rttr::type::get<Quaternionf>();
}
template <>
rttr::type destType<std::string>() {
    return rttr::type::get<std::string>();
}
template <>
rttr::type destType<Vector3b>() {
    return rttr::type::get<Vector3b>();
}
template <>
rttr::type destType<SettingInt>() {
    return rttr::type::get<SettingInt>();
}
template <>
rttr::type destType<assets::Mesh>() {
    return rttr::type::get<assets::Mesh>();
}
template <>
rttr::type destType<assets::MeshDependency>() {
    return rttr::type::get<assets::MeshDependency>();
}
template <>
rttr::type destType<assets::MeshBlendshape>() {
    return rttr::type::get<assets::MeshBlendshape>();
}
template <>
rttr::type destType<assets::Texture>() {
    return rttr::type::get<assets::Texture>();
}
template <>
rttr::type destType<assets::MaterialsLink>() {
    return rttr::type::get<assets::MaterialsLink>();
}
template <>
rttr::type destType<assets::DnaAsset>() {
    return rttr::type::get<assets::DnaAsset>();
}

}  // namespace domain::scene::model::behaviour::detail
