#include "domain/scene/model/access/typed.h"

#include <exception>
#include <string>

#include <boost/core/demangle.hpp>
#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/value_type_names.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model::access {

namespace data_value_typed::detail {

void throwWrongValueType(const DataId& dataId, std::uint64_t storedType, std::size_t requestedType) {
    const auto name = [](std::uint64_t type) -> std::string {
        const auto& types = model::behaviour::dataValueTypes();
        if (type >= types.size()) return fmt::format("type {}", type);
        return std::string(model::behaviour::dataValueTypeName(types[type]));
    };
    throw common::ZvkException(fmt::format("access::data_value_typed::get; id: {}; the data holds {} values, not {}",
                                           dataId, name(storedType), name(requestedType)));
}

}  // namespace data_value_typed::detail

namespace setting_value_typed {

namespace {
template <class Key, class Read>
bool readBool(const char* keyName, const Key& key, Read&& read) {
    try {
        return read() != std::byte{0};
    } catch (const std::exception& e) {
        throw common::ZvkException(
            fmt::format("access::setting_value::get; {}: {}; error: {}", keyName, key, e.what()));
    }
}
}  // namespace

template <>
bool get<bool>(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer) {
    return readBool("id", settingId, [&] { return setting_value::getRaw(settingId, topology, buffer); });
}

template <>
bool get<bool>(std::uint64_t index, const SettingsBuffer& buffer) {
    return readBool("index", index, [&] { return buffer.at(index); });
}

}  // namespace setting_value_typed

namespace behaviour::detail {

const Behaviour& byObject(std::type_index type, const ObjectId& objectId, const Topology& topology) {
    const auto& index = topology.behaviours().get<domain::index::byTypeAndObjectId>();
    auto found = index.find(std::make_pair(type, objectId));
    if (found == index.end()) {
        throw common::ZvkException(
            fmt::format("behaviour '{}' not found; objectId={}", boost::core::demangle(type.name()), objectId));
    }
    return **found;
}

const Behaviour& byId(std::type_index type, const common::GenericId<Behaviour>& behaviourId, const Topology& topology) {
    const auto& index = topology.behaviours().get<domain::index::byId>();
    auto found = index.find(behaviourId);
    if (found == index.end()) {
        throw common::ZvkException(
            fmt::format("behaviour '{}' not found; behaviourId={}", boost::core::demangle(type.name()), behaviourId));
    }
    return **found;
}

}  // namespace behaviour::detail

}  // namespace domain::scene::model::access
