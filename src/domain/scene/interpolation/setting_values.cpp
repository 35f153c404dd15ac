#include "domain/scene/interpolation/setting_values.h"

#include <iterator>
#include <stdexcept>

#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/layers.h"

namespace domain::scene::interpolation {

namespace {

Prepared_setting_element prepare_setting_id(const common::GenericId<model::Setting>& id,
                                            const Setting_container& settings) {
    const int position = settings.position(id);
    switch (settings.at_position(position).type) {
        case Setting::Type::Static:
            return Static_setting_id{settings.type_rank(position)};
        case Setting::Type::Temporary:
            return Temp_setting_id{settings.type_rank(position)};
        case Setting::Type::Dynamic:
            break;
    }
    return Dynamic_setting_id{settings.object_rank(position)};
}

Prepared_setting_element prepare_element(const setting_node::Setting_argument_element& element,
                                         const Setting_container& settings, const model::Topology& topology) {
    return std::visit(
        [&](const auto& value) -> Prepared_setting_element {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, common::GenericId<model::Setting>>) {
                return prepare_setting_id(value, settings);
            } else if constexpr (std::is_same_v<V, common::GenericId<model::Data>>) {
                return Data_id{detail::find_data(value, topology).position};
            } else {
                return value;
            }
        },
        element);
}

template <class To, class From>
To widen(const From& from) {
    return std::visit([](const auto& value) -> To { return value; }, from);
}

}  // namespace

Prepared_setting_argument prepare_setting_arg(const setting_node::Setting_argument& argument,
                                              const Setting_container& settings, const model::Topology& topology) {
    if (const auto* array = std::get_if<std::vector<setting_node::Setting_argument_element>>(&argument)) {
        std::vector<Prepared_setting_element> prepared;
        prepared.reserve(array->size());
        for (const auto& element : *array) prepared.push_back(prepare_element(element, settings, topology));
        return prepared;
    }
    const auto element = std::visit(
        [](const auto& value) -> setting_node::Setting_argument_element {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>,
                                         std::vector<setting_node::Setting_argument_element>>) {
                return {};  // handled above
            } else {
                return value;
            }
        },
        argument);
    return widen<Prepared_setting_argument>(prepare_element(element, settings, topology));
}

std::byte load_setting_value(const Setting& setting, const Setting_storage& storage, const Setting_container& settings,
                             const Layout& layout) {
    return load_setting_value(settings.position(setting.id), storage, settings, layout);
}

std::byte load_setting_value(int position, const Setting_storage& storage, const Setting_container& settings,
                             const Layout& layout) {
    const Setting& setting = settings.at_position(position);
    switch (setting.type) {
        case Setting::Type::Dynamic:
            return load_dynamic_setting_value(setting.object_id, settings.object_rank(position), storage, layout);
        case Setting::Type::Temporary:
            return storage.temporary_values->at(static_cast<std::size_t>(settings.type_rank(position)));
        case Setting::Type::Static:
            break;
    }
    return storage.static_values->at(static_cast<std::size_t>(settings.type_rank(position)));
}

std::byte load_dynamic_setting_value(int object, int rank, const Setting_storage& storage, const Layout& layout) {
    const int layer_position = layout.object_layers.at(static_cast<std::size_t>(object));
    const Guid& id = layout.layers.at(static_cast<std::size_t>(layer_position)).id;
    const auto& byId = storage.layers->layers.layerById;
    const auto found = byId.find(id);
    if (found == byId.end()) throw std::out_of_range("unordered_map::at: key not found");
    const layers::Layer& layer = found->second;
    // A frame before the layer's first section has no section to read: refused like an
    // absent value rather than read from an unrelated key.
    if (storage.frame < 0) throw std::out_of_range("no section at or before the frame");
    const auto frame = static_cast<layers::Frame>(storage.frame);
    const auto after = layer.sections.upper_bound(frame);
    if (after == layer.sections.begin()) throw std::out_of_range("no section at or before the frame");
    const auto section = std::prev(after);
    const bool key = section->first == frame && storage.cut->at(static_cast<std::size_t>(layer_position)).key != 0;
    const layers::SettingsValues& values =
        key ? section->second.key.settingsValues : layers::CyclesViewer(layer).getInterval(frame).settingsValues;
    return values.at(object).at(static_cast<std::size_t>(rank));
}

}  // namespace domain::scene::interpolation
