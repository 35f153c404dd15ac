#include "domain/scene/setting_node/setting_load_visitor.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include <cxxabi.h>
#include <fmt/format.h>

#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/setting_values.h"

namespace domain::scene::interpolation {

namespace {
std::string readable(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

signed char sign(std::byte value) {
    return static_cast<signed char>(std::to_integer<unsigned char>(value));
}
}  // namespace

bool Setting_load_visitor::operator()(Dynamic_setting_id id) const {
    return bit0(load_dynamic_setting_value(object, id.rank, *storage, *layout));
}
void Setting_load_visitor::throw_data_out_of_range() {
    throw std::out_of_range("vector::at out of range");
}

signed char Setting_load_visitor::load_byte(const Prepared_setting_element& element,
                                            const std::type_info& wanted) const {
    switch (element.index()) {
        case 1:
            return static_cast<signed char>(cell.interpolation);
        case 2:
            return static_cast<signed char>(cell.kinematics);
        case 8:
            return sign(storage->static_values->at(static_cast<std::size_t>(std::get<8>(element).rank)));
        case 9:
            return sign(storage->temporary_values->at(static_cast<std::size_t>(std::get<9>(element).rank)));
        case 10:
            return sign(load_dynamic_setting_value(object, std::get<10>(element).rank, *storage, *layout));
        default:
            break;
    }
    std::visit([&](const auto& value) { throw_incompatible(typeid(value), wanted); }, element);
    return 0;  // not reached: throw_incompatible throws
}

void Setting_load_visitor::throw_incompatible(const std::type_info& argument, const std::type_info& wanted) {
    throw std::runtime_error(
        fmt::format("[setting_fn] incompatible argument({}->{})", readable(argument), readable(wanted)));
}

Prepared_setting_element Setting_load_visitor::narrow(const Prepared_setting_argument& argument) {
    return std::visit(
        [](const auto& value) -> Prepared_setting_element {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::vector<Prepared_setting_element>>) {
                return {};  // callers refuse arrays first
            } else {
                return value;
            }
        },
        argument);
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
    return {read(narrow(argument))};
}

}  // namespace domain::scene::interpolation
