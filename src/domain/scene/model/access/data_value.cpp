#include "domain/scene/model/access/data_value.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "domain/scene/model/access/ranks.h"

namespace domain::scene::model::access::data_value {

namespace {
// Calls f with the compile-time index of value type type.
template <class F, std::size_t... I>
decltype(auto) withType(std::uint64_t type, F&& f, std::index_sequence<I...>) {
    using Result = decltype(f(std::integral_constant<std::size_t, 0>{}));
    using Call = Result (*)(F&);
    static constexpr Call calls[] = {[](F& g) -> Result { return g(std::integral_constant<std::size_t, I>{}); }...};
    if (type >= sizeof...(I)) {
        throw std::out_of_range("data value type index is out of range");
    }
    return calls[type](f);
}
template <class F>
decltype(auto) withType(std::uint64_t type, F&& f) {
    return withType(type, std::forward<F>(f), std::make_index_sequence<data_value_type_count>{});
}
}  // namespace

Data::Value getByTypeRank(std::uint64_t typeRank, std::uint64_t type, const Data_value_storage& storage) {
    return withType(type, [&](auto index) {
        constexpr std::size_t I = decltype(index)::value;
        return Data::Value(std::in_place_index<I>, std::get<I>(storage).at(typeRank));
    });
}

void setByTypeRank(std::uint64_t typeRank, std::uint64_t type, Data_value_storage& storage, Data::Value value) {
    withType(type, [&](auto index) {
        constexpr std::size_t I = decltype(index)::value;
        auto& incoming = std::get<I>(value);
        std::get<I>(storage).at(typeRank) = std::move(incoming);
    });
}

Data::Value get(const DataId& dataId, const Topology& topology, const Data_value_storage& storage) {
    const Data& data = data::get(dataId, topology);
    return getByTypeRank(type_rank::get(data, topology), data.type, storage);
}

Data::Value get(const DataId& dataId, const Topology& topology, const Data_value_view& staticView,
                const Data_value_view& animationView) {
    return get(dataId, topology, staticView, animationView, Data_value_view());
}

Data::Value get(const DataId& dataId, const Topology& topology, const Data_value_view& staticView,
                const Data_value_view& animationView, const Data_value_view& temporaryView) {
    const Data& data = data::get(dataId, topology);
    const Data_value_source source{staticView, animationView, temporaryView};
    return getByTypeRank(type_rank::get(data, topology), data.type, source.at(data.mode));
}

void set(const DataId& dataId, const Topology& topology, Data_value_storage& storage, Data::Value value) {
    const Data& data = data::get(dataId, topology);
    setByTypeRank(type_rank::get(data, topology), data.type, storage, std::move(value));
}

void set(const DataId& dataId, const Topology& topology, Data_value_storage& staticStorage,
         Data_value_storage& animationStorage, Data::Value value) {
    const Data& data = data::get(dataId, topology);
    const Data_value_sink sink{&staticStorage, &animationStorage, nullptr};
    setByTypeRank(type_rank::get(data, topology), data.type, sink.at(data.mode), std::move(value));
}

Data::Value getByModeRank(std::uint64_t modeRank, Data::Mode mode, const Topology& topology,
                          const Data_value_storage& storage) {
    const Data& data = data::getByModeRank(modeRank, mode, topology);
    return getByTypeRank(type_rank::get(data, topology), data.type, storage);
}

void setByModeRank(std::uint64_t modeRank, Data::Mode mode, const Topology& topology, Data_value_storage& storage,
                   Data::Value value) {
    const Data& data = data::getByModeRank(modeRank, mode, topology);
    setByTypeRank(type_rank::get(data, topology), data.type, storage, std::move(value));
}

}  // namespace domain::scene::model::access::data_value
