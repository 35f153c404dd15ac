#include "domain/scene/setting_node/setting_load_visitor.h"

#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/setting_values.h"

namespace domain::scene::interpolation {

namespace {
// A setting byte read as a boolean: its lowest bit, as the leaves read it.
bool bit0(std::byte value) {
    return (std::to_integer<unsigned>(value) & 1u) != 0;
}
}  // namespace

bool Setting_load_visitor::operator()(Static_setting_id id) const {
    return bit0(storage->static_values->at(static_cast<std::size_t>(id.rank)));
}
bool Setting_load_visitor::operator()(Temp_setting_id id) const {
    return bit0(storage->temporary_values->at(static_cast<std::size_t>(id.rank)));
}
bool Setting_load_visitor::operator()(Dynamic_setting_id id) const {
    return bit0(load_dynamic_setting_value(object, id.rank, *storage, *layout));
}
bool Setting_load_visitor::operator()(Data_id id) const {
    return data_flags->at(static_cast<std::size_t>(id.position));
}

bool Setting_load_visitor::read(const Prepared_setting_element& element) const {
    return std::visit(*this, element);
}

std::vector<bool> Setting_load_visitor::read_all(const Prepared_setting_argument& argument) const {
    if (const auto* array = std::get_if<std::vector<Prepared_setting_element>>(&argument)) {
        std::vector<bool> values;
        values.reserve(array->size());
        for (const auto& element : *array) values.push_back(read(element));
        return values;
    }
    return {std::visit(
        [this](const auto& value) -> bool {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::vector<Prepared_setting_element>>) {
                return false;
            } else {
                return (*this)(value);
            }
        },
        argument)};
}

}  // namespace domain::scene::interpolation
