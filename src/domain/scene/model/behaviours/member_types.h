#pragma once

// The member types of behaviour classes: typed references to data, settings,
// behaviours and assets, and untyped ids. Value types are only named here, so
// the class headers stay free of Eigen and the math headers.

#include <cstdint>
#include <string>
#include <vector>

#include "common/generic_id.h"
#include "common/guid.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/typed_id.h"

namespace Eigen {
template <typename Scalar, int Rows, int Cols, int Options, int MaxRows, int MaxCols>
class Matrix;
template <typename Scalar, int Options>
class Quaternion;
}  // namespace Eigen

namespace math {
class Rotation;
}

namespace domain::scene::assets {
class Mesh;
class MeshDependency;
class MeshBlendshape;
class Texture;
class MaterialsLink;
class DnaAsset;
}  // namespace domain::scene::assets

namespace domain::scene::model {
struct Data;
struct Setting;
}  // namespace domain::scene::model

namespace domain::scene::model::behaviour {

// The value types a data reference may name, spelled as Eigen spells its aliases.
using Vector3f = Eigen::Matrix<float, 3, 1, 0, 3, 1>;
using Vector4f = Eigen::Matrix<float, 4, 1, 0, 4, 1>;
using Matrix3f = Eigen::Matrix<float, 3, 3, 0, 3, 3>;
using Matrix4f = Eigen::Matrix<float, 4, 4, 0, 4, 4>;
using Quaternionf = Eigen::Quaternion<float, 0>;
using Vector3b = Eigen::Matrix<bool, 3, 1, 0, 3, 1>;
using Rotation = math::Rotation;

// Untyped ids.
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using ObjectId = common::GenericId<ModelObject>;
using BehaviourId = common::GenericId<Behaviour>;
using AssetId = common::GenericId<assets::Asset>;

// The id lists as the registry reflects them.
using DataIdList = std::vector<DataId>;
using SettingIdList = std::vector<SettingId>;
using ObjectIdList = std::vector<ObjectId>;
using BehaviourIdList = std::vector<BehaviourId>;
using AssetIdList = std::vector<AssetId>;
using GuidList = std::vector<Guid>;

// A data id whose value has type T.
template <typename T>
using DataRef = TypedId<Data, T>;
// A data id whose value has type T and reads as default kind N while null.
template <typename T, int N>
using DataRefDef = TypedIdWithDef<Data, T, static_cast<DefaultData>(N)>;
// A setting id whose value has type T (bool, or a signed 8-bit integer).
template <typename T>
using SettingRef = TypedId<Setting, T>;
// A setting id whose value has type T and reads as default kind N while null.
template <typename T, int N>
using SettingRefDef = TypedIdWithDef<Setting, T, static_cast<DefaultSetting>(N)>;
// The id of a behaviour of class X.
template <typename X>
using BehaviourRef = Behaviour::id_to<X>;
// The id of an asset of class A.
template <typename A>
using AssetRef = assets::Asset::id_to<A>;

// The integer type of int settings.
using SettingInt = std::int8_t;

}  // namespace domain::scene::model::behaviour
