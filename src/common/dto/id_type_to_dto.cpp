#include "common/dto/id_type_to_dto.h"

#include <string>

#include "dto/dto.h"

namespace dto {

Dto TypeToDto<Guid>::toDto(const Guid& id) {
    return Dto(Variant(to_string(id)));
}

Guid TypeToDto<Guid>::fromDto(const Dto& d) {
    return Guid(d.value().toType<std::string>());
}

}  // namespace dto
