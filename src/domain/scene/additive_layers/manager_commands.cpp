#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/additive_layers/manager_detail.h"
#include "domain/scene/command.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_signals.h"

// The operations on the stack of additive layers, each one undoable command, and the
// merging and clearing of layers.
namespace domain::scene::additive_layers {

namespace {

void checkLayers(const layers::Layers& tree, const model::Topology& topology) {
    if (tree.folders.empty()) {
        layers::special::invariant_of_layers(tree, topology);
    } else {
        layers::special::invariant(tree, topology);
    }
}

void deleteAllSectionsExceptFirst(layers::Layer& track) {
    if (track.sections.empty()) throw common::ZvkException("deleteAllSectionsExceptFirst: no sections");
    track.sections.erase(std::next(track.sections.begin()), track.sections.end());
}

void setAllFixed(layers::Layers& tree) {
    for (auto& [id, track] : tree.layers.layerById) {
        for (auto& [frame, section] : track.sections) section.interval.interpolation = GeneralInterpolatorType::FIXED;
    }
}

}  // namespace

std::unique_ptr<UndoRedoData> Manager::snapshot() const {
    auto data = std::make_unique<UndoRedoData>();
    if (result_) data->resultAnimation = std::make_unique<model::Animation_frames>(*result_);
    data->baseLayer = base_.makeCopy();
    data->stackedLayers.reserve(stacked_.size());
    for (const auto& layer : stacked_) data->stackedLayers.push_back(layer.makeCopy());
    data->currentLayerIndex = current_;
    return data;
}

void Manager::swapBaseLayer(UndoRedoData& data) {
    Layer& theirs = data.baseLayer;
    std::swap(*base_.animation, *theirs.animation);
    std::swap(base_.id, theirs.id);
    std::swap(base_.name, theirs.name);
    std::swap(base_.layers, theirs.layers);
    std::swap(base_.interpolator, theirs.interpolator);
    std::swap(base_.enabled, theirs.enabled);
    std::swap(base_.weight, theirs.weight);
    std::swap(base_.type, theirs.type);
    std::swap(base_.trackWeights, theirs.trackWeights);
    std::swap(base_.boundsBegin, theirs.boundsBegin);
    std::swap(base_.boundsEnd, theirs.boundsEnd);
    std::swap(base_.boundsActive, theirs.boundsActive);
}

void Manager::swapResultAnimation(UndoRedoData& data) {
    if (result_ && data.resultAnimation) {
        std::swap(*result_, *data.resultAnimation);
    } else if (data.resultAnimation) {
        // The object the scene shows keeps its role as the main animation.
        result_ = std::move(base_.animation);
        base_.animation = std::make_unique<model::Animation_frames>(std::move(*result_));
        *result_ = std::move(*data.resultAnimation);
        data.resultAnimation.reset();
    } else if (result_) {
        data.resultAnimation = std::make_unique<model::Animation_frames>(*result_);
        *result_ = std::move(*base_.animation);
        base_.animation = std::move(result_);
    }
}

void Manager::restore(UndoRedoData& data) {
    swapBaseLayer(data);
    swapResultAnimation(data);
    std::swap(stacked_, data.stackedLayers);
    std::swap(current_, data.currentLayerIndex);
}

void Manager::swapAll(UndoRedoData& data, layers::index::IndicesContainer& selection, bool modifyScene) {
    restore(data);
    calcResultAnimation(true);
    // After the tree it refers to is back.
    auto now = scene_.getLayersSelector().selection();
    const bool selectionChanged =
        layers::SelectionChanger(scene_.getLayersSelector()).setSelection(std::move(selection));
    selection = std::move(now);
    sendSignal(modifyScene, selectionChanged);
}

void Manager::sendSignal(bool modifyScene) {
    sendSignal(modifyScene, false);
}

void Manager::sendSignal(bool modifyScene, bool selectionChanged) {
    scene_.sendSignal(events::AdditiveLayersManagerChanged{});
    if (modifyScene || selectionChanged) {
        events::Modify_scene event;
        event.values_changed = modifyScene;
        event.layers_changed = modifyScene;
        event.layers_selection_changed = selectionChanged;
        scene_.sendSignal(event);
    }
}

void Manager::doWithCommand(const std::function<void()>& action, bool modifyScene, bool recompute) {
    std::shared_ptr<UndoRedoData> data = snapshot();
    std::unique_ptr<model::Animation_frames> previous;
    if (previous_) previous = std::make_unique<model::Animation_frames>(*previous_);
    try {
        action();
        if (recompute) calcResultAnimation(true);
    } catch (...) {
        // A half-done action would leave layers that no command can undo.
        restore(*data);
        previous_ = std::move(previous);
        throw;
    }
    // The layer selection refers to the current layer's tracks; a layer made current may lack
    // some of them, and a selection of missing tracks would outlive the switch.
    auto selection = std::make_shared<layers::index::IndicesContainer>(scene_.getLayersSelector().selection());
    const bool selectionChanged = layers::SelectionChanger(scene_.getLayersSelector()).refresh();
    auto command = std::make_shared<Command>(detail::kCommandName);
    const auto swap = [this, data, selection, modifyScene] { swapAll(*data, *selection, modifyScene); };
    command->undo = swap;
    command->redo = swap;
    scene_.getCommandManager().push(std::move(command));
    sendSignal(modifyScene, selectionChanged);
}

void Manager::addStackedLayer(bool override) {
    doWithCommand(
        [this, override] {
            const auto& topology = scene_.getTopology();
            if (isSimpleMode()) {
                result_ = std::move(base_.animation);
                base_.animation = std::make_unique<model::Animation_frames>(*result_);
            }
            Layer layer = base_.makeCopy();
            layer.type = override ? Layer::kOverride : Layer::kDelta;
            layer.id = Guid::generateGuid();
            layer.boundsActive = false;
            layer.interpolator.bounds.reset();
            if (!copyFullTracks_) {
                auto& frames = *layer.animation;
                if (frames.empty()) {
                    frames.emplace_back();
                } else {
                    frames.erase(std::next(frames.begin()), frames.end());
                }
                for (auto& [id, track] : layer.layers.layers.layerById) {
                    deleteAllSectionsExceptFirst(track);
                    track.cycles.clear();
                }
                layers::Editor(layer.layers).normalizeSections(topology);
                checkLayers(layer.layers, topology);
            }
            if (!override) setDefaultValues(*layer.animation);
            reloadLayer(layer, override);
            stacked_.push_back(std::move(layer));
        },
        true, true);
}

void Manager::deleteStackedLayer(int index) {
    if (index < 0 || index >= getStackedLayersCount()) {
        throw common::ZvkException("getStackedLayerNonConst: wrong index");
    }
    doWithCommand(
        [this, index] {
            stacked_.erase(stacked_.begin() + index);
            if (current_ >= index) --current_;
            if (stacked_.empty()) {
                *result_ = std::move(*base_.animation);
                base_.animation = std::move(result_);
                current_ = -1;
                // Simple mode shows the base layer as its keys make it, as after any session
                // there; its interpolator, not run while another layer was current, would stay
                // stale and a later cancelled or undone session could not restore that.
                interpolateLayer(base_, true);
            }
            calcResultAnimation(true);
        },
        true, false);
}

void Manager::swapStackedLayers(int a, int b) {
    doWithCommand(
        [this, a, b] {
            const int count = getStackedLayersCount();
            if (a < 0 || b < 0 || a >= count || b >= count) throw std::out_of_range("Manager::swapStackedLayers");
            std::swap(stacked_[static_cast<std::size_t>(a)], stacked_[static_cast<std::size_t>(b)]);
            if (current_ == a) {
                current_ = b;
            } else if (current_ == b) {
                current_ = a;
            }
            // Undo and redo recompute; so does the swap, or redo would show another result.
            calcResultAnimation(false);
        },
        true, false);
}

void Manager::setStackedLayerEnabled(bool enabled, int index) {
    doWithCommand(
        [this, enabled, index] {
            getStackedLayerNonConst(index).enabled = enabled;
            calcResultAnimation(false);
        },
        true, false);
}

void Manager::setStackedLayerWeight(float weight, int index) {
    doWithCommand(
        [this, weight, index] {
            getStackedLayerNonConst(index).weight = weight;
            calcResultAnimation(false);
        },
        true, false);
}

void Manager::setStackedLayerName(std::string_view name, int index) {
    doWithCommand([this, name = std::string(name), index] { getStackedLayerNonConst(index).name = name; }, false,
                  false);
}

void Manager::setCurrentLayerIndex(int index) {
    if (index < -1 || index >= getStackedLayersCount()) {
        throw common::ZvkException("Manager::setcurrentLayerIndex; newIndex is not valid");
    }
    if (index == current_) return;
    doWithCommand(
        [this, index] {
            current_ = index;
            calcResultAnimation(false);
        },
        true, false);
}

void Manager::setTrackWeight(int layer, const Guid& track, float weight) {
    doWithCommand([this, layer, track, weight] { getStackedLayerNonConst(layer).trackWeights[track].weight = weight; },
                  true, true);
}

void Manager::unsetTrackWeight(int layer, const Guid& track) {
    if (!getStackedLayerNonConst(layer).trackWeights.contains(track)) return;
    doWithCommand([this, layer, track] { getStackedLayerNonConst(layer).trackWeights.erase(track); }, true, true);
}

void Manager::switchTrackWeight(int layer, const Guid& track, bool enabled) {
    auto& weights = getStackedLayerNonConst(layer).trackWeights;
    const auto found = weights.find(track);
    if (found == weights.end() || found->second.enabled == enabled) return;
    doWithCommand(
        [this, layer, track, enabled] { getStackedLayerNonConst(layer).trackWeights.at(track).enabled = enabled; },
        true, true);
}

void Manager::addDynamicWeightForStackedLayer(int index) {
    getDynamicWeightProcessorNonConst().addDynamicWeightForStackedLayer(index);
}

void Manager::deleteDynamicWeightForStackedLayer(int index) {
    getDynamicWeightProcessorNonConst().deleteDynamicWeightForStackedLayer(index);
}

// ---------------------------------------------------------------- merging and clearing

void Manager::merge() {
    if (!isFullMode()) return;
    doWithCommand(
        [this] {
            const std::size_t m = base_.animation->size();
            base_.animation = std::move(result_);
            stacked_.clear();
            current_ = -1;
            const std::size_t n = base_.animation->size();
            if (n > m) {
                for (auto& [id, track] : base_.layers.layers.layerById) {
                    if (track.sections.empty()) continue;
                    track.sections[n - 1] = std::prev(track.sections.end())->second;
                }
            }
            setAllFixed(base_.layers);
            layers::Editor(base_.layers).normalizeSections(scene_.getTopology());
            reloadLayer(base_, true);
            interpolateLayer(base_, true);
        },
        true, false);
}

void Manager::mergeParticularLayers(const std::set<int>& set) {
    if (!isFullMode() || set.size() < 2) return;
    for (const int i : set) {
        if (!layerIndexIsValid(i)) {
            throw common::ZvkException(fmt::format("Manager::mergeParticularLayers: wrong index {}", i));
        }
    }
    doWithCommand(
        [this, &set] {
            const auto& topology = scene_.getTopology();
            const int first = *set.begin();
            auto& target = getMainAnimationNonConst();
            const std::size_t frames = target.size();
            setDefaultValues(target);
            for (const int i : set) {
                if (i == -1) {
                    copyAnimationBaseToResult();
                    continue;
                }
                const Layer& layer = stacked_[static_cast<std::size_t>(i)];
                if (!layer.enabled) continue;
                const std::size_t last = layer.animation->size() - 1;
                const DataValueCalc calc(*this, i);
                const auto slots = detail::animationSlots(topology, calc);
                const bool override = layer.type == Layer::kOverride;
                for (std::size_t f = 0; f < frames; ++f) {
                    auto& frame = target.at(f);
                    for (const int r : layer.interpolator.animation_roots_no_inters.at(std::min(f, last))) {
                        const auto& slot = slots.at(static_cast<std::size_t>(r));
                        if (!slot.supported) continue;
                        // Override layers blend as the result shows them.
                        auto value = override ? calc.calcBlendRes(slot, f) : calc.calcRes(slot, f);
                        if (value) {
                            model::access::data_value::setByTypeRank(slot.typeRank, slot.type, frame,
                                                                     std::move(*value));
                        }
                    }
                    scene_.getUpdate().update2(topology, scene_.getStatics(), frame, detail::noChangedData(),
                                               scene_.getSettings(), static_cast<int>(f), layer.layers,
                                               scene_.relaxSettings, false, 3);
                }
            }
            Layer& x = getLayerNonConst(first);
            *x.animation = target;
            std::set<layers::Frame> keys;
            for (const int i : set) {
                for (const auto& [id, track] : getLayer(i).layers.layers.layerById) {
                    for (const auto& [frame, section] : track.sections) keys.insert(frame);
                }
            }
            for (auto& [id, track] : x.layers.layers.layerById) {
                for (const auto frame : keys) {
                    const auto at = track.sections.lower_bound(frame);
                    if (at != track.sections.end() && at->first == frame) {
                        at->second.interval.interpolation = GeneralInterpolatorType::FIXED;
                        continue;
                    }
                    if (at == track.sections.begin()) {
                        throw common::ZvkException("Manager::mergeParticularLayers: unexpected prev");
                    }
                    auto copy = std::prev(at)->second;
                    copy.interval.interpolation = GeneralInterpolatorType::FIXED;
                    track.sections.emplace(frame, std::move(copy));
                }
            }
            layers::Editor(x.layers).normalizeSections(topology);
            const std::size_t n = layers::Viewer(x.layers).lastKeyPos() + 1;
            if (x.animation->size() > n) {
                x.animation->erase(x.animation->begin() + static_cast<std::ptrdiff_t>(n), x.animation->end());
            } else if (x.animation->size() < n) {
                throw common::ZvkException("Manager::mergeParticularLayers: unexpected animation size");
            }
            int removed = 0;
            for (const int i : set) {
                if (i == first) continue;
                stacked_.erase(stacked_.begin() + (i - removed));
                ++removed;
            }
            current_ = first;
            if (stacked_.empty()) {
                *result_ = std::move(*base_.animation);
                base_.animation = std::move(result_);
            }
            Layer& merged = getLayerNonConst(first);
            reloadLayer(merged, first == -1);
            interpolateLayer(merged, first == -1);
            calcResultAnimation(false);
        },
        true, false);
}

void Manager::clearDeltasAtCurrentLayerOnSelectedFramesAndTracks() {
    if (!isFullMode() || current_ == -1) return;
    const Layer& layer = getCurrentStackedLayer();
    const auto tracks = scene_.getLayersSelector().allIncludedLayerIds(false);
    const auto interval = scene_.getLayersSelector().selection().framesInterval(layer.animation->size());
    if (!interval.isValid()) return;
    const auto& topology = scene_.getTopology();
    std::vector<const model::Data*> data;
    for (const auto* node : topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation)) {
        const Guid track = layer.layers.layers.layerIdByObjIdOrNull(node->objectId);
        if (!track.isNull() && tracks.contains(track)) data.push_back(node);
    }
    // No selected cell still gives the frame range {0, 0}: nothing to reset, no command.
    if (data.empty()) return;
    doWithCommand(
        [this, interval, data] {
            const auto& topology = scene_.getTopology();
            Layer& current = getCurrentStackedLayerNonConst();
            for (auto f = interval.start; f <= interval.end; ++f) {
                auto& frame = current.animation->at(f);
                for (const auto* d : data) {
                    model::access::data_value::set(d->id, topology, frame, defaultValue(d->type));
                }
            }
            interpolateLayer(current, false);
            calcResultAnimation(false);
        },
        true, false);
}

}  // namespace domain::scene::additive_layers
