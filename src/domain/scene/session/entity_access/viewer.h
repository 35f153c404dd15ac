#pragma once

#include "domain/scene/entity3d/interfaces/entity_data_type.h"
#include "domain/scene/entity3d/interfaces/general_ref.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value.h"

namespace domain::scene {
class Scene;
}

namespace domain::scene::session::entity_access {

namespace detail {
// The entity value of type through the referenced Transform record; common::ZvkException
// "can't read entity data {}:{} from processor in frame {}" when unreadable.
model::DataValue readValue(entity3d::interfaces::GeneralRef transform, const Entity3d_id& entity, EntityDataType type,
                           unsigned long frame);
// Whether readValue would answer: the getter is set and its has-query (default true) agrees.
bool canReadValue(entity3d::interfaces::GeneralRef transform, const Entity3d_id& entity, EntityDataType type);
}  // namespace detail

// Reads entity values of one processor and data of the scene at any frame; sees the scene
// as it is at each call. Holds references only.
class Viewer {
public:
    Viewer(const Scene& scene, const entity3d::Processor& processor);

    // A data value (static or of the animation frame; std::out_of_range past the animation)
    // or an entity value.
    model::DataValue readValue(const Entity3d_id& entity, const DataRef& reference, unsigned long frame) const;
    // How the referenced value is interpolated; Empty for values the processor keeps itself.
    model::Data::Lerp_mode getLerpMode(const Entity3d_id& entity, const DataRef& reference) const;
    // Whether the data exists in the topology, or the entity value is readable.
    bool canReadValue(const Entity3d_id& entity, const DataRef& reference) const;

private:
    entity3d::interfaces::GeneralRef transform_;
    entity3d::interfaces::GeneralRef access_;
    const Scene& scene_;
};

}  // namespace domain::scene::session::entity_access
