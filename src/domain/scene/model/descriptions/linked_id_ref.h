#pragma once

#include "common/generic_id.h"

namespace domain::scene::model {
struct Data;
struct Setting;
}  // namespace domain::scene::model

namespace domain::scene::model::descriptions {

// The id of a data or a setting that a description is linked to, as the Guid inside it;
// links are keyed by that Guid alone. Non-owning: the id it refers to must outlive it.
class LinkedIdRef {
public:
    // Refers to the Guid inside a data id.
    LinkedIdRef(const common::GenericId<Data>& id) noexcept : guid_(&id.guid()) {}
    // Refers to the Guid inside a setting id.
    LinkedIdRef(const common::GenericId<Setting>& id) noexcept : guid_(&id.guid()) {}

    // The linked Guid.
    const Guid& guid() const noexcept { return *guid_; }

private:
    const Guid* guid_;
};

}  // namespace domain::scene::model::descriptions
