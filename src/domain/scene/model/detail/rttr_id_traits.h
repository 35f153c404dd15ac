#pragma once

// The reflection registry lists the template arguments of class templates it meets,
// which would need the id kinds (Data, Setting, ModelObject, ...) to be complete
// wherever an id type is reflected. Ids are reflected as opaque values instead.

#include <vector>

#include <rttr/type.h>

#include "common/generic_id.h"

namespace rttr::detail {

template <typename T>
struct template_type_trait;

template <typename Kind>
struct template_type_trait<common::GenericId<Kind>> : std::false_type {
    static std::vector<::rttr::type> get_template_arguments() { return {}; }
};

}  // namespace rttr::detail
