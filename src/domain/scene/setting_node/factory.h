#pragma once

#include <string>
#include <utility>

#include "common/utils/named_registry.h"
#include "domain/scene/setting_node/setting_fn.h"

namespace domain::setting_node {

// What the registry knows of one setting node type.
struct Factory_entry {
    Setting_fn function = nullptr;
};

// The registry of setting node types by type name.
class Factory : public common::NamedRegistry<Factory_entry> {
public:
    using Entry = Factory_entry;

    // The program's registry, built once.
    static const Factory& instance();
};

}  // namespace domain::setting_node
