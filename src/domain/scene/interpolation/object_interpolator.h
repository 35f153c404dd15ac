#pragma once

#include <boost/container/vector.hpp>

#include "common/generic_id.h"
#include "common/guid.h"
#include "common/pimpl_ptr.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::assets {
class AssetsManager;
}
namespace domain::scene::model {
struct ModelObject;
struct Update_descriptions;
}  // namespace domain::scene::model

namespace domain::rig_node {
class Factory;
}
namespace domain::setting_node {
class Factory;
}

namespace domain::scene::interpolation {

class Data_cluster;
struct Relax_settings;

// Re-interpolates one object's animation quickly while its keys are edited: a rig update
// compiled from only the descriptions the object's settings reach, and a copy of the layers
// reduced to their objects. Keeps no reference to the scene.
class Object_interpolator {
public:
    Update update;
    // The scene's layers keeping only the objects of the reduced descriptions.
    layers::Layers layers;
    // The object's layer in layers.
    Guid layer_id;

    Object_interpolator(const common::GenericId<model::ModelObject>& object, const model::Topology& topology,
                        const layers::Layers& layers, const assets::AssetsManager& assets);
    // The same over given descriptions in place of the topology's stored rig graph, compiled
    // with the given node registries.
    Object_interpolator(const common::GenericId<model::ModelObject>& object, const model::Topology& topology,
                        const model::Update_descriptions& descriptions, const layers::Layers& layers,
                        const assets::AssetsManager& assets, const rig_node::Factory::Map& rig_nodes,
                        const setting_node::Factory::Map& setting_nodes);
    Object_interpolator(Object_interpolator&&) noexcept;
    Object_interpolator& operator=(Object_interpolator&&) noexcept;
    ~Object_interpolator();

    // Updates target from source after the object's layer became layer, setting the flag of
    // every frame whose values moved by 1e-6 or more. source and target hold as many frames
    // (std::invalid_argument otherwise); changed grows to target's size.
    void interpolate(const model::Animation_frames& source, model::Animation_frames& target,
                     const model::Topology& topology, const std::vector<std::byte>& settings,
                     const model::Data_value_storage& statics, const layers::Layer& layer,
                     const layers::special::VelocitiesForInterpolator& tangents, const Data_cluster& clusters,
                     boost::container::vector<bool>& changed, const Relax_settings& relax_settings) const;

private:
    struct Plan;

    void init(const common::GenericId<model::ModelObject>& object, const model::Topology& topology,
              const model::Update_descriptions& descriptions, const assets::AssetsManager& assets,
              const rig_node::Factory::Map* rig_nodes, const setting_node::Factory::Map* setting_nodes);

    // The layout, nodes, roots and order of the last call, with what they were built from: a
    // call that only moves key values reuses them. update and layers must not change after
    // construction.
    mutable common::PimplPtr<Plan> plan_;
};

// The descriptions reached from the object's own through setting arguments and setting
// leaves; empty when the object has none.
model::Update_descriptions extract_descriptions(const model::Update_descriptions& descriptions,
                                                const common::GenericId<model::ModelObject>& object);

}  // namespace domain::scene::interpolation
