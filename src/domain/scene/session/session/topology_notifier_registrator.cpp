#include "domain/scene/session/session/topology_notifier_registrator.h"

#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/detail/transition.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model {

template <class Map, class Key>
void Topology_notifier_registrator::changed(Map& map, const Key& key, detail::notifier_status status) {
    ++changes_count;
    auto [entry, inserted] = map.try_emplace(key, status);
    if (inserted) {
        return;
    }
    if (auto merged = detail::merge_status(entry->second, status)) {
        entry->second = *merged;
    } else {
        map.erase(entry);
    }
}

namespace {
// The signals are the containers' own; subscribing does not change the topology's records.
template <class Container>
auto& signalOf(const Container& container) {
    return const_cast<Container&>(container).signal();
}
}  // namespace

Topology_notifier_registrator::Topology_notifier_registrator(const Topology& topology,
                                                             events::Modify_topology& changes) {
    using detail::notifier_status;
    auto listen = [&](const auto& container, auto& map, auto key) {
        using Element = typename std::decay_t<decltype(container)>::element_type;
        signal_connections.emplace_back(signalOf(container).connect(
            [this, &map, key](const Element& element, notifier_status status) { changed(map, key(element), status); }));
    };
    const auto& graph = topology.hierarchyUpdate();
    auto& graphChanges = changes.hierarchy_update;
    listen(topology.data(), changes.datas, [](const Data& d) { return d.id; });
    listen(topology.settings(), changes.settings, [](const Setting& s) { return s.id; });
    listen(topology.behaviours(), changes.behaviours, [](const detail::BehaviourPtr& b) { return b->id; });
    listen(topology.objects(), changes.model_objects, [](const ModelObject& o) { return o.id; });
    listen(graph.regular_functions, graphChanges.regular_functions,
           [](const hierarchy_update::RegularFunction& f) { return f.hyperedge_id; });
    listen(graph.setting_functions, graphChanges.setting_functions,
           [](const hierarchy_update::SettingFunction& f) { return f.id; });
    listen(graph.connections, graphChanges.connections, [](const hierarchy_update::Connection& c) { return c; });
    listen(graph.groups, graphChanges.groups, [](const hierarchy_update::Group& g) { return g.id; });
    listen(graph.objects, graphChanges.objects, [](const hierarchy_update::Object& o) { return o.id; });
}

}  // namespace domain::scene::model
