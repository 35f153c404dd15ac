#pragma once

#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base.h"

namespace domain::scene::model {

// The behaviour viewer bound to one scene's topology. Cheap to copy; must not outlive the
// topology.
class BehaviourViewer : public BehaviourViewerBase<BehaviourViewer> {
public:
    explicit BehaviourViewer(const Topology& topology) : topology_(&topology) {}

    // The bound topology.
    const Topology& topologyRef() const { return *topology_; }

private:
    const Topology* topology_;
};

static_assert(BehaviourViewerHost<BehaviourViewer>);

}  // namespace domain::scene::model
