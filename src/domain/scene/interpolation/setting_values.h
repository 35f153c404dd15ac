#pragma once

#include <cstddef>

#include "domain/scene/interpolation/setting.h"
#include "domain/scene/interpolation/setting_argument.h"
#include "domain/scene/setting_node/tags.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::interpolation {

struct Layout;
struct Setting_storage;

// The argument with its ids replaced by ranks; "id not found: {}" for an absent id.
Prepared_setting_argument prepare_setting_arg(const setting_node::Setting_argument& argument,
                                              const Setting_container& settings, const model::Topology& topology);

// The setting's byte at the storage's frame.
std::byte load_setting_value(const Setting& setting, const Setting_storage& storage, const Setting_container& settings,
                             const Layout& layout);
// The byte of the dynamic setting at rank of the object (by position) at the storage's frame.
std::byte load_dynamic_setting_value(int object, int rank, const Setting_storage& storage, const Layout& layout);

}  // namespace domain::scene::interpolation
