#pragma once

#include "common/generic_id.h"
#include "common/guid.h"
#include "dto/type_to_dto.h"

// Ids are stored as string scalars of their 36-character text. Include dto/dto.h to use them.
namespace dto {

template <>
struct TypeToDto<Guid> {
    // A string scalar of the id's text (all zeros for the null id).
    static Dto toDto(const Guid& id);
    // Parses the string scalar; a bad text throws invalid_uuid, a non-string boost::bad_get.
    static Guid fromDto(const Dto& d);
};

// Typed ids share the form of their Guid. (The record type is a defaulted parameter so that this
// header needs only the record tree's forward declarations.)
template <typename Kind>
struct TypeToDto<common::GenericId<Kind>> {
    template <typename Record = Dto>
    static Record toDto(const common::GenericId<Kind>& id) {
        return TypeToDto<Guid>::toDto(id.guid());
    }
    static common::GenericId<Kind> fromDto(const Dto& d) {
        return common::GenericId<Kind>(TypeToDto<Guid>::fromDto(d));
    }
};

}  // namespace dto
