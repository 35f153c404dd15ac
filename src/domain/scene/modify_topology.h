#pragma once

#include <unordered_map>

#include "common/generic_id.h"
#include "domain/scene/model/detail/notifier_status.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {
struct ModelObject;
struct Data;
struct Setting;
class Behaviour;
}  // namespace domain::scene::model

namespace domain::scene::events {

// The net change of each record an edit session touched: one status per id; ids whose
// changes cancel out are absent.
struct Modify_topology {
    using Status = model::detail::notifier_status;
    template <class Key, class Hash = std::hash<Key>>
    using Changes = std::unordered_map<Key, Status, Hash>;

    // The rig graph's part.
    struct Modify_hierarchy_update {
        Changes<hierarchy_update::HyperedgeId> regular_functions;
        Changes<Guid> setting_functions;
        Changes<hierarchy_update::Connection, hierarchy_update::ConnectionHash> connections;
        Changes<hierarchy_update::GroupId> groups;
        Changes<common::GenericId<model::ModelObject>> objects;
    };

    Changes<common::GenericId<model::ModelObject>> model_objects;
    Changes<common::GenericId<model::Data>> datas;
    Changes<common::GenericId<model::Setting>> settings;
    Changes<common::GenericId<model::Behaviour>> behaviours;
    Modify_hierarchy_update hierarchy_update;
};

}  // namespace domain::scene::events
