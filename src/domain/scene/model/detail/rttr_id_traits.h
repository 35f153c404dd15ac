#pragma once

// The reflection registry lists the template arguments of class templates it meets,
// which would need the id kinds (Data, Setting, ModelObject, ...) to be complete
// wherever an id type is reflected. Ids are reflected as opaque values instead.

#include <vector>

#include <rttr/type.h>

#include "common/generic_id.h"
#include "common/guid.h"

namespace domain::scene::assets {
class Asset;
}
namespace domain::scene::model {
struct Data;
struct Setting;
struct ModelObject;
class Behaviour;

namespace detail {
// The id lists the registry reflects (by pointer). Naming them here, before any
// template forms them, matters: the registry identifies types by their printed
// names, and GCC prints a list first formed inside a template as "...> >" where
// a plainly named one prints "...>>", so the two would be different types.
using ReflectedDataIdList = std::vector<common::GenericId<Data>>;
using ReflectedSettingIdList = std::vector<common::GenericId<Setting>>;
using ReflectedObjectIdList = std::vector<common::GenericId<ModelObject>>;
using ReflectedBehaviourIdList = std::vector<common::GenericId<Behaviour>>;
using ReflectedAssetIdList = std::vector<common::GenericId<assets::Asset>>;
using ReflectedGuidList = std::vector<Guid>;
}  // namespace detail
}  // namespace domain::scene::model

namespace rttr::detail {

template <typename T>
struct template_type_trait;

template <typename Kind>
struct template_type_trait<common::GenericId<Kind>> : std::false_type {
    static std::vector<::rttr::type> get_template_arguments() { return {}; }
};

}  // namespace rttr::detail
