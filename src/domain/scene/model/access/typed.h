#pragma once

// Typed reads used across the system: data values through typed ids, settings as bools
// and behaviours of a class. Templates, instantiated in every unit that uses them.

#include <typeindex>
#include <variant>

#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/default_values.h"
#include "domain/scene/model/setting_value.h"

namespace domain::scene::model::access {

namespace data_value_typed {
namespace detail {
// Throws ZvkException "access::data_value_typed::get; id: {}; the data holds {} values, not {}".
[[noreturn]] void throwWrongValueType(const DataId& dataId, std::uint64_t storedType, std::size_t requestedType);
}  // namespace detail

// The value of a typed data id: the default of kind D while the id is null (without
// touching the topology), else the element of the data's slot in the storage of its mode.
// The reference points into that storage (or the default table).
template <class T, DefaultData D>
const T& get(const Data::id_to_with_def<T, D>& typedId, const Topology& topology, const Data_value_view& staticView,
             const Data_value_view& animationView, const Data_value_view& temporaryView = Data_value_view()) {
    if (typedId.isNull()) {
        return std::get<T>(defaultValue(D));
    }
    const Data& data = data::get(typedId, topology);
    // The rank is counted within the data's own value type: read as another type it would
    // land on an unrelated data.
    if (data.type != data_value_index<T>()) {
        detail::throwWrongValueType(typedId.untyped(), data.type, data_value_index<T>());
    }
    const Data_value_source source{staticView, animationView, temporaryView};
    const Data_value_storage& storage = source.at(data.mode);
    const auto rank = type_rank::get(typedId.untyped(), topology);
    return std::get<data_value_index<T>()>(storage).at(rank);
}
}  // namespace data_value_typed

namespace setting_value_typed {
// A setting's byte read as T; only bool is provided: non-zero means true. Failures are
// rethrown as "access::setting_value::get; id: {}; error: {}".
template <class T>
T get(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer);
template <>
bool get<bool>(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer);
// The same by byte index; failures read "access::setting_value::get; index: {}; error: {}".
template <class T>
T get(std::uint64_t index, const SettingsBuffer& buffer);
template <>
bool get<bool>(std::uint64_t index, const SettingsBuffer& buffer);
}  // namespace setting_value_typed

namespace behaviour {
namespace detail {
// The behaviour of class type on the object; throws "behaviour '{}' not found; objectId={}".
const Behaviour& byObject(std::type_index type, const ObjectId& objectId, const Topology& topology);
// The behaviour with that id; throws "behaviour '{}' not found; behaviourId={}" naming type.
const Behaviour& byId(std::type_index type, const common::GenericId<Behaviour>& behaviourId, const Topology& topology);
}  // namespace detail

// The behaviour of class T on the object.
template <class T>
const T& get(const ObjectId& objectId, const Topology& topology) {
    return static_cast<const T&>(detail::byObject(std::type_index(typeid(T)), objectId, topology));
}
// The behaviour with that id as a T; std::bad_cast when it is of another class.
template <class T>
const T& get(const Behaviour::id_to<T>& behaviourId, const Topology& topology) {
    return dynamic_cast<const T&>(detail::byId(std::type_index(typeid(T)), behaviourId, topology));
}
}  // namespace behaviour

}  // namespace domain::scene::model::access
