#include "domain/scene/additive_layers/dynamic_weight.h"

#include <algorithm>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "domain/scene/action_sequencer/action_sequencer.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/additive_layer_dynamic_weight.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/session/session.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::additive_layers {

float WeightGetter::getWeight(std::size_t frame, const common::GenericId<model::Data>* data) const {
    float w = std::visit(
        [&](const auto& weights) -> float {
            using T = std::decay_t<decltype(weights)>;
            if constexpr (std::is_same_v<T, float>) {
                return weights;
            } else {
                // An empty list (a base animation without frames) keeps the constant weight.
                if (weights.empty()) return layer_->weight;
                return weights[std::min(frame, weights.size() - 1)];
            }
        },
        weights_);
    if (data != nullptr && w != 0.0f) {
        w *= manager_->getTrackWeight(*layer_, *data);
    }
    return w;
}

void DynamicWeightProcessor::onTopologyChanged() {
    links_.clear();
    for (const auto& behaviour : manager_.getScene().getTopology().behaviours().get<domain::index::Sequence>()) {
        if (const auto* link = dynamic_cast<const model::behaviour::AdditiveLayerDynamicWeight*>(&*behaviour)) {
            links_[link->layer_id] = link->weight.untyped();
        }
    }
}

WeightGetter DynamicWeightProcessor::createWeightGetter(int layerIndex) const {
    const Layer& layer = manager_.getLayer(layerIndex);
    if (layerIndex == -1) return WeightGetter(manager_, layer, 1.0f);
    const auto found = links_.find(layer.id);
    if (found == links_.end()) return WeightGetter(manager_, layer, layer.weight);
    const auto& topology = manager_.getScene().getTopology();
    const auto rank = model::access::type_rank::get(found->second, topology);
    const auto& base = manager_.getBaseAnimation();
    std::vector<float> weights;
    weights.reserve(base.size());
    for (const auto& frame : base) weights.push_back(model::values<float>(frame).at(rank));
    return WeightGetter(manager_, layer, std::move(weights));
}

void DynamicWeightProcessor::processDeltas(model::Animation_frames& base, model::Animation_frames& current,
                                           bool currentIsBase) const {
    if (currentIsBase || links_.empty() || current.empty()) return;
    const auto& topology = manager_.getScene().getTopology();
    std::vector<std::uint64_t> ranks;
    for (const auto& [layer, data] : links_) {
        if (model::access::data::find(data, topology) != nullptr) {
            ranks.push_back(model::access::type_rank::get(data, topology));
        }
    }
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, current.size()), [&](const auto& range) {
        for (std::size_t f = range.begin(); f != range.end(); ++f) {
            auto& mine = model::values<float>(current[f]);
            for (const auto rank : ranks) {
                if (f < base.size()) model::values<float>(base[f]).at(rank) += mine.at(rank);
                mine.at(rank) = 0.0f;
            }
        }
    });
}

void DynamicWeightProcessor::addDynamicWeightForStackedLayer(int index) {
    if (index == -1 || manager_.isSimpleMode()) return;
    const Guid layerId = manager_.getStackedLayer(index).id;
    if (links_.contains(layerId)) return;
    auto& scene = manager_.getSceneNonConst();
    const int remembered = manager_.getCurrentLayerIndex();
    static constexpr const char* kName = "DynamicWeightProcessor::addDynamicWeightForStackedLayer";
    ActionSequencer sequencer(scene.getCommandManager());
    sequencer
        .run([&] {
            manager_.setCurrentLayerIndex(-1);
            return true;
        })
        .run([&] {
            scene.inSession(kName, [&](session::Session& s) {
                const Guid objectGuid = Guid::generateGuid();
                const common::GenericId<model::ModelObject> objectId(objectGuid);
                auto& tree = s.takeLayers(true);
                const Guid track = layers::Editor(tree).createLayer("dynamic weight", layers::Viewer(tree).rootId());
                SceneModelEditor(s).addObject(to_string(objectGuid),
                                              scene.getTopology().hierarchyUpdate().root_group_id, objectId);
                SceneModelEditor(s).moveObjectsToLayer({objectId}, track);
                const auto data = SceneDataEditor(s).addData(objectId, "weight", model::Data::Mode::Animation, 1.0f,
                                                             common::GenericId<model::Data>(Guid::generateGuid()));
                auto link = std::make_unique<model::behaviour::AdditiveLayerDynamicWeight>();
                link->layer_id = layerId;
                link->weight = data.id;
                SceneBehaviourEditor(s).addBehaviour(objectId, std::move(link));
            });
            return true;
        })
        .run([&] {
            manager_.setCurrentLayerIndex(remembered);
            return true;
        });
    sequencer.finalize(kName);
}

void DynamicWeightProcessor::deleteDynamicWeightForStackedLayer(int index) {
    const Guid layerId = manager_.getStackedLayer(index).id;
    auto& scene = manager_.getSceneNonConst();
    std::optional<common::GenericId<model::Behaviour>> found;
    for (const auto& behaviour : scene.getTopology().behaviours().get<domain::index::Sequence>()) {
        const auto* link = dynamic_cast<const model::behaviour::AdditiveLayerDynamicWeight*>(&*behaviour);
        if (link != nullptr && link->layer_id == layerId) found = behaviour->id;
    }
    if (!found) return;
    scene.inSession("DynamicWeightProcessor::deleteDynamicWeightForStackedLayer",
                    [&](session::Session& s) { SceneBehaviourEditor(s).deleteBehaviour(*found); });
}

}  // namespace domain::scene::additive_layers
