#pragma once

#include <cstddef>
#include <vector>

#include "domain/scene/entity3d/interfaces/entity_data_type.h"
#include "domain/scene/entity3d/interfaces/general_ref.h"
#include "domain/scene/model/data_value.h"
#include "domain/scene/session/entity_access/contexts.h"

namespace rig_engine::articulated_skeleton {
struct Equilibrate_settings;
}

namespace domain::scene {
namespace interpolation {
struct Relax_settings;
}
namespace model {
class Topology;
}
namespace layers {
struct Layers;
}
}  // namespace domain::scene

namespace domain::scene::session::entity_access {

class LayoutCache;

// Writes and reads entity values and scene data at one frame during one update call.
class Editor {
public:
    // layouts, when given, holds the layout of layers shared by the frames of one execution.
    Editor(const model::Topology& topology, const model::Data_value_storage& statics,
           const std::vector<std::byte>& settings, const layers::Layers& layers, const interpolation::Update* update,
           const entity3d::Processor& processor, model::Data_value_storage* frameStorage, EntitySet& changedEntities,
           DataIdSet& changedData, unsigned long frame, LayoutCache* layouts = nullptr);

    // Writes an animated data of the frame, or an entity value through the processor, and
    // records what changed.
    void setData(const Entity3d_id& entity, const DataRef& reference, model::DataValue value);
    // A data value at this frame, or an entity value.
    model::DataValue getValue(const Entity3d_id& entity, const DataRef& reference) const;
    // Whether the data exists, or the entity value is readable.
    bool canModifyValue(const Entity3d_id& entity, const DataRef& reference) const;
    // Re-evaluates the frame with frame physics from the changed data (the frame's own
    // when not given), up to level.
    void updateWithFramePhysics(const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                                unsigned long level);
    void updateWithFramePhysics(const DataIdSet& changed,
                                const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                                unsigned long level);
    // Re-evaluates the frame with interpolation physics (see updateWithFramePhysics).
    void updateWithInterpolationPhysics(const interpolation::Relax_settings& settings, unsigned long level, bool flag);

private:
    void writeData(const common::GenericId<model::Data>& dataId, model::DataValue value);

    entity3d::interfaces::GeneralRef access_;
    entity3d::interfaces::GeneralRef transform_;
    const model::Topology& topology_;
    const model::Data_value_storage& statics_;
    const std::vector<std::byte>& settings_;
    const layers::Layers& layers_;
    const interpolation::Update* update_;
    model::Data_value_storage* frameStorage_;
    EntitySet& changedEntities_;
    DataIdSet& changedData_;
    unsigned long frame_;
    LayoutCache* layouts_;
};

}  // namespace domain::scene::session::entity_access
