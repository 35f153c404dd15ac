#pragma once

#include <cstddef>

#include "common/generic_id.h"

namespace domain::scene::model {
class Topology;
struct Data;
struct ModelObject;
}  // namespace domain::scene::model

// Lookups by id for the interpolation core; an absent id throws std::runtime_error
// "id not found: {}".
namespace domain::scene::interpolation::detail {

// The object's position in the topology's object sequence.
int object_position(const common::GenericId<model::ModelObject>& id, const model::Topology& topology);

struct Found_data {
    const model::Data* data = nullptr;
    // Position in the topology's data sequence.
    int position = 0;
};
Found_data find_data(const common::GenericId<model::Data>& id, const model::Topology& topology);
// The data's rank within its mode.
int mode_rank(const model::Data& data, const model::Topology& topology);

[[noreturn]] void throw_id_not_found(const Guid& id);

}  // namespace domain::scene::interpolation::detail
