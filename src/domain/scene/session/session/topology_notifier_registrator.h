#pragma once

#include <cstdint>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "domain/scene/modify_topology.h"

namespace domain::scene::model {

class Topology;

// Listens to every notifier of a topology and of its rig graph for the length of an edit
// session and condenses the notifications into one net status per record.
class Topology_notifier_registrator {
public:
    // Connects to the nine notifiers, in order: data, settings, behaviours, model objects,
    // regular functions, setting functions, connections, groups, rig-graph objects.
    Topology_notifier_registrator(const Topology& topology, events::Modify_topology& changes);

    // Records one notification: the first status of a key is stored, later ones merged by
    // the transition table (an entry whose changes cancel out is removed). An impossible
    // pair throws std::runtime_error.
    template <class Map, class Key>
    void changed(Map& map, const Key& key, detail::notifier_status status);

    // The connections; destroying the registrator disconnects them.
    std::vector<boost::signals2::scoped_connection> signal_connections;
    // Notifications received since construction.
    std::uint64_t changes_count = 0;
};

}  // namespace domain::scene::model
