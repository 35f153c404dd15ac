#pragma once

#include <cstdint>
#include <stdexcept>
#include <variant>

#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/default_values.h"

namespace domain::scene::interpolation {

// The rank of a Static data in the typed statics storage.
struct Static_rank {
    std::int32_t value = 0;
    friend bool operator==(Static_rank, Static_rank) = default;
};
// The rank of an Animation data in the typed storage of a frame.
struct Animation_rank {
    std::int32_t value = 0;
    friend bool operator==(Animation_rank, Animation_rank) = default;
};
// A DefaultData kind standing in for a data that is not set.
struct Default_rank {
    std::int32_t value = 0;
    friend bool operator==(Default_rank, Default_rank) = default;
};
// The rank of a Temporary data in the typed storage of the frame's temporary values, which
// the temporary graph computes and nothing else may write.
struct Temporary_rank {
    std::int32_t value = 0;
    friend bool operator==(Temporary_rank, Temporary_rank) = default;
};

// One value of type T, read later against the statics and any frame of the same topology.
template <class T>
struct Value_ref {
    using value_type = T;
    std::variant<Static_rank, Animation_rank, Default_rank, Temporary_rank> ref;
    friend bool operator==(const Value_ref&, const Value_ref&) = default;
};

// The statics, one frame and that frame's temporary values, against which value references
// are read.
struct Relax_index_storage {
    const model::Data_value_storage& statics;
    const model::Data_value_storage& frame;
    // Null when the caller has no temporary values for the frame.
    const model::Data_value_storage* temporary = nullptr;

    // std::out_of_range for a rank outside its storage; std::bad_variant_access for a default
    // of another value type; "Data source for mode 'temporary' not available" for a temporary
    // reference without temporary values.
    template <class T>
    T at(const Value_ref<T>& ref) const {
        if (const auto* s = std::get_if<Static_rank>(&ref.ref)) return read<T>(statics, s->value);
        if (const auto* a = std::get_if<Animation_rank>(&ref.ref)) return read<T>(frame, a->value);
        if (const auto* t = std::get_if<Temporary_rank>(&ref.ref)) {
            if (temporary == nullptr) model::detail::throwSourceNotAvailable(model::Data::Mode::Temporary);
            return read<T>(*temporary, t->value);
        }
        return std::get<T>(model::defaultValue(static_cast<model::DefaultData>(std::get<Default_rank>(ref.ref).value)));
    }

private:
    template <class T>
    static T read(const model::Data_value_storage& storage, std::int32_t rank) {
        if (rank < 0) throw std::out_of_range("relax index storage rank");
        return model::values<T>(storage).at(static_cast<std::size_t>(rank));
    }
};

}  // namespace domain::scene::interpolation
