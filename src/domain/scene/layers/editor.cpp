#include "domain/scene/layers/editor.h"

#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::layers {

void Editor::moveObjIds(const std::vector<LayersContainer::ObjectId>& objectIds, const Guid& layerId,
                        const model::Topology& topology, bool withControllers) {
    using Controller = model::behaviour::InterpolationController;
    const auto& objects = topology.objects();
    auto rank = [&](const LayersContainer::ObjectId& id) {
        const auto& byId = objects.get<domain::index::byId>();
        auto found = byId.find(id);
        if (found == byId.end()) {
            throw std::runtime_error(fmt::format("model object({}) not found", id));
        }
        const auto& sequence = objects.get<domain::index::Sequence>();
        return static_cast<int>(objects.indices().project<domain::index::Sequence>(found) - sequence.begin());
    };

    std::unordered_map<LayersContainer::ObjectId, const Controller*> groupOf;
    if (withControllers) {
        for (const auto& holder : topology.behaviours().get<domain::index::Sequence>()) {
            if (typeid(*holder) != typeid(Controller)) {
                continue;
            }
            const auto& controller = static_cast<const Controller&>(*holder);
            for (const auto& member : controller.object_ids) {
                groupOf.insert_or_assign(member, &controller);
            }
        }
    }
    for (const auto& id : objectIds) {
        auto group = groupOf.find(id);
        if (group == groupOf.end()) {
            layers_.layers.changeLayerIdOfObjId(id, layerId, rank);
            continue;
        }
        for (const auto& member : group->second->object_ids) {
            layers_.layers.changeLayerIdOfObjId(member, layerId, rank);
        }
    }
}

void Editor::normalizeSections(const model::Topology& topology) {
    for (auto& [id, layer] : layers_.layers.layerById) {
        CyclesEditor(layer).normalize();
        layer.normalizeSections(topology);
    }
}

}  // namespace domain::scene::layers
