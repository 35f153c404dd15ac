#include "domain/scene/additive_layers/manager.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <boost/signals2/connection.hpp>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/manager_detail.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/scene.h"

namespace domain::scene::additive_layers {

namespace {

// Sets the flag for the duration of a scope, also when it is left by an exception.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

template <std::size_t... I>
void copySolid(const model::Data_value_storage& from, model::Data_value_storage& to, std::index_sequence<I...>) {
    ((void)((I == 0 || I == 1 || I >= 8) ? (std::get<I>(to) = std::get<I>(from), 0) : 0), ...);
}

// Grows or cuts animation to count frames; new frames are copies of fill.
void resizeWith(model::Animation_frames& animation, std::size_t count, const model::Data_value_storage& fill) {
    if (animation.size() > count) {
        animation.erase(animation.begin() + static_cast<std::ptrdiff_t>(count), animation.end());
    }
    while (animation.size() < count) animation.push_back(fill);
}

// to becomes a copy of from. Frames are copied in parallel into the frames to already has, whose
// arrays keep their storage: the copies of the result computation are a large part of its
// work and would otherwise run on one thread.
void copyFrames(const model::Animation_frames& from, model::Animation_frames& to) {
    if (to.size() > from.size()) {
        to.erase(to.begin() + static_cast<std::ptrdiff_t>(from.size()), to.end());
    }
    while (to.size() < from.size()) to.emplace_back();
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, from.size()), [&](const auto& range) {
        for (std::size_t f = range.begin(); f != range.end(); ++f) to[f] = from[f];
    });
}

// Equal to the last bit: floats that compare equal may still differ (signed zeros), and
// NaN never compares equal.
template <class T>
bool sameBits(const T& a, const T& b) {
    const auto floats = [](const float* x, const float* y, std::size_t n) {
        return std::memcmp(x, y, n * sizeof(float)) == 0;
    };
    if constexpr (std::is_same_v<T, float>) {
        return floats(&a, &b, 1);
    } else if constexpr (std::is_same_v<T, math::Rotation>) {
        return floats(a.angles().data(), b.angles().data(), 3);
    } else if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
        return floats(a.coeffs().data(), b.coeffs().data(), 4);
    } else if constexpr (std::is_same_v<T, Eigen::Vector3f> || std::is_same_v<T, Eigen::Vector4f> ||
                         std::is_same_v<T, Eigen::Matrix3f> || std::is_same_v<T, Eigen::Matrix4f>) {
        return floats(a.data(), b.data(), T::SizeAtCompileTime);
    } else {
        return a == b;
    }
}

template <std::size_t... I>
bool sameBits(const model::Data_value_storage& a, const model::Data_value_storage& b, std::index_sequence<I...>) {
    const auto same = [](const auto& x, const auto& y) {
        if (x.size() != y.size()) return false;
        using T = typename std::decay_t<decltype(x)>::value_type;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!sameBits<T>(x[i], y[i])) return false;
        }
        return true;
    };
    return (same(std::get<I>(a), std::get<I>(b)) && ...);
}

bool sameBits(const model::Animation_frames& a, const model::Animation_frames& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t f = 0; f < a.size(); ++f) {
        if (!sameBits(a[f], b[f], std::make_index_sequence<model::data_value_type_count>{})) return false;
    }
    return true;
}

}  // namespace

const interpolation::Interpolator& StretchData::getInterpolator() const {
    return layer_ ? layer_->interpolator : manager_.getScene().get_interpolator();
}

const layers::Layers& StretchData::getTracks() const {
    return layer_ ? layer_->layers : manager_.getScene().get_layers();
}

Manager::Manager(Scene& scene) : scene_(scene), weights_(std::make_unique<DynamicWeightProcessor>(*this)) {
    base_.animation = std::make_unique<model::Animation_frames>();
    // A new scene starts with the default tree, so that edits find a root folder and a layer.
    layers::Editor(base_.layers).setDefault();
    // The base layer covers at least one frame, so a new scene has roots to snapshot.
    base_.animation->resize(layers::special::frames_count(base_.layers));
}

Manager::~Manager() = default;

const Layer& Manager::getStackedLayer(int index) const {
    if (index >= getStackedLayersCount()) throw common::ZvkException("getStackedLayer: wrong index");
    return stacked_.at(static_cast<std::size_t>(index));
}

Layer& Manager::getStackedLayerNonConst(int index) {
    if (index >= getStackedLayersCount()) throw common::ZvkException("getStackedLayerNonConst: wrong index");
    if (index < 0) throw std::out_of_range("vector::_M_range_check");
    return stacked_[static_cast<std::size_t>(index)];
}

const Layer& Manager::getLayer(int index) const {
    return index == -1 ? base_ : getStackedLayer(index);
}

Layer& Manager::getLayerNonConst(int index) {
    return index == -1 ? base_ : getStackedLayerNonConst(index);
}

const Layer& Manager::getCurrentLayer() const {
    return isFullMode() && current_ != -1 ? getStackedLayer(current_) : base_;
}

Layer& Manager::getCurrentLayerNonConst() {
    return isFullMode() && current_ != -1 ? getStackedLayerNonConst(current_) : base_;
}

const Layer& Manager::getCurrentStackedLayer() const {
    return stacked_.at(static_cast<std::size_t>(current_));
}

Layer& Manager::getCurrentStackedLayerNonConst() {
    return stacked_.at(static_cast<std::size_t>(current_));
}

DynamicWeightProcessor& Manager::getDynamicWeightProcessorNonConst() {
    if (!weights_) throw common::ZvkException("no dynamicWeightProcessor");
    return *weights_;
}

const model::Animation_frames& Manager::getMainAnimation() const {
    return baseAsMain_ || isSimpleMode() || !result_ ? *base_.animation : *result_;
}

model::Animation_frames& Manager::getMainAnimationNonConst() {
    return baseAsMain_ || isSimpleMode() || !result_ ? *base_.animation : *result_;
}

model::Animation_frames& Manager::getTargetAnimationNonConst() {
    return isSimpleMode() || !result_ ? *base_.animation : *result_;
}

const model::Animation_frames& Manager::getResultAnimation() const {
    if (!result_) throw common::ZvkException("getResultAnimation: is null");
    return *result_;
}

model::Animation_frames& Manager::getResultAnimationNonConst() {
    if (!result_) throw common::ZvkException("getResultAnimationNonConst: is null");
    return *result_;
}

const model::Animation_frames& Manager::getResultAnimationPrevious() const {
    if (!previous_) throw common::ZvkException("Manager::getResultAnimationPrevious: null");
    return *previous_;
}

model::Animation_frames& Manager::getResultAnimationPreviousNonConst() {
    if (!previous_) throw common::ZvkException("Manager::getResultAnimationPreviousNonConst: null");
    return *previous_;
}

const SwitchingWeight* Manager::findTrackWeight(int layer, const Guid& track) const {
    const auto& weights = getStackedLayer(layer).trackWeights;
    const auto found = weights.find(track);
    return found == weights.end() ? nullptr : &found->second;
}

Guid Manager::getTrackId(const Layer& layer, const common::GenericId<model::Data>& data) const {
    const auto& record = model::access::data::get(data, scene_.getTopology());
    return layer.layers.layers.layerIdByObjId(record.objectId);
}

float Manager::getTrackWeight(const Layer& layer, const common::GenericId<model::Data>& data) const {
    if (layer.trackWeights.empty()) return 1.0f;
    const auto found = layer.trackWeights.find(getTrackId(layer, data));
    return found == layer.trackWeights.end() ? 1.0f : found->second.getActualWeight();
}

bool Manager::allWeightsAre1(int layer) const {
    const auto getter = weights_->createWeightGetter(layer);
    const bool layerWeight1 = std::visit(
        [](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<T, float>) {
                return w == 1.0f;
            } else {
                return std::all_of(w.begin(), w.end(), [](float x) { return x == 1.0f; });
            }
        },
        getter.weights());
    if (!layerWeight1) return false;
    for (const auto& [track, weight] : getLayer(layer).trackWeights) {
        if (weight.enabled && weight.weight != 1.0f) return false;
    }
    return true;
}

// ---------------------------------------------------------------- result animation

void Manager::reloadLayer(Layer& layer, bool full) const {
    static const interpolation::Data_cluster noClusters;
    layer.interpolator.reload(scene_.getSettings(), layer.layers, scene_.getUpdate(), scene_.getTopology(),
                              full ? scene_.getDataClustersContainer() : noClusters, scene_.relaxSettings, true);
}

void Manager::callInterpolator(Layer& layer, bool full, CallInterpolator mode) const {
    if (mode == CallInterpolator::Reload) {
        reloadLayer(layer, full);
        return;
    }
    const auto& topology = scene_.getTopology();
    const auto tangents = layers::special::collect_velocities_for_interpolator(layer.layers, topology);
    if (full) {
        FlagScope scope(baseAsMain_);
        layer.interpolator.interpolate(topology, scene_.getUpdate(), scene_.getSettings(), layer.layers, tangents,
                                       scene_.getStatics(), *layer.animation, scene_.epsilon, scene_.relaxSettings,
                                       scene_.interpolateLevel);
    } else {
        layer.interpolator.apply_euler_filter(topology, *layer.animation, layer.layers);
        layer.interpolator.apply_graph_at_only_inter_frames(topology, tangents, *layer.animation);
    }
}

void Manager::interpolateLayer(Layer& layer, bool full) {
    callInterpolator(layer, full, CallInterpolator::Interpolate);
}

void Manager::copySolidDataValuesFromResultToBase() {
    if (isSimpleMode() || !result_) return;
    auto& base = *base_.animation;
    const std::size_t count = std::min(result_->size(), base.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&](const auto& range) {
        for (std::size_t f = range.begin(); f != range.end(); ++f) {
            if (&(*result_)[f] == &base[f]) continue;
            copySolid((*result_)[f], base[f], std::make_index_sequence<model::data_value_type_count>{});
        }
    });
}

void Manager::copyAnimationBaseToResult() {
    if (isSimpleMode() || !result_) return;
    const std::size_t m = result_->size();
    copyFrames(*base_.animation, *result_);
    if (result_->size() < m) {
        const auto last = base_.animation->at(base_.animation->size() - 1);
        resizeWith(*result_, m, last);
    }
}

void Manager::calcResultAnimation(bool force) {
    if (!force && !isFullMode()) return;
    copySolidDataValuesFromResultToBase();
    copyAnimationBaseToResult();
    auto& target = getMainAnimationNonConst();
    const std::size_t frames = target.size();
    if (!previous_) previous_ = std::make_unique<model::Animation_frames>();
    copyFrames(target, *previous_);
    if (current_ == -1) setDefaultValues(*previous_);
    const auto& topology = scene_.getTopology();
    const auto& update = scene_.getUpdate();
    const auto& statics = scene_.getStatics();
    const auto& settings = scene_.getSettings();
    for (int i = 0; i < getStackedLayersCount(); ++i) {
        const Layer& layer = stacked_[static_cast<std::size_t>(i)];
        if (layer.enabled && frames > 0) {
            const std::size_t last = layer.animation->size() - 1;
            const DataValueCalc calc(*this, i);
            const auto slots = detail::animationSlots(topology, calc);
            const bool override = layer.type == Layer::kOverride;
            const auto& rows = layer.interpolator.animation_roots_no_inters;
            tbb::parallel_for(tbb::blocked_range<std::size_t>(0, frames), [&](const auto& range) {
                for (std::size_t f = range.begin(); f != range.end(); ++f) {
                    if (calc.weightIsZeroForFrame(f)) continue;
                    auto& frame = target[f];
                    const std::size_t k = std::min(f, last);
                    for (const int r : rows.at(k)) {
                        const auto& slot = slots.at(static_cast<std::size_t>(r));
                        if (!slot.supported) continue;
                        auto value = override ? calc.calcBlendRes(slot, f) : calc.calcRes(slot, f);
                        if (value) {
                            model::access::data_value::setByTypeRank(slot.typeRank, slot.type, frame,
                                                                     std::move(*value));
                        }
                    }
                    update.update2(topology, statics, frame, detail::noChangedData(), settings, static_cast<int>(f),
                                   layer.layers, scene_.relaxSettings, false, 3);
                }
            });
        }
        // Also for a disabled layer c - 1: P holds every enabled layer below the current one.
        if (i == current_ - 1) copyFrames(target, *previous_);
    }
}

bool Manager::calcAdditiveLayerData() {
    Layer& current = getCurrentLayerNonConst();
    auto& result = getResultAnimationNonConst();
    if (!current.enabled) {
        calcResultAnimation(false);
        return true;
    }
    const auto& topology = scene_.getTopology();
    const auto& update = scene_.getUpdate();
    const auto& statics = scene_.getStatics();
    const auto& settings = scene_.getSettings();
    for (int i = getStackedLayersCount() - 1; i >= current_; --i) {
        Layer& layer = getLayerNonConst(i);
        if (!layer.enabled) continue;
        const bool above = current_ < i;
        const bool override = layer.type == Layer::kOverride;
        if (above && override && allWeightsAre1(i)) break;
        const std::size_t n = layer.animation->size();
        const DataValueCalc calc(*this, i);
        const auto slots = detail::animationSlots(topology, calc);
        auto& own = *layer.animation;
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, result.size()), [&](const auto& range) {
            for (std::size_t f = range.begin(); f != range.end(); ++f) {
                if (calc.weightIsZeroForFrame(f)) continue;
                auto& frame = result[f];
                if (above || f < n) {
                    const std::size_t k = f < n ? f : n - 1;
                    auto& target = above ? frame : own.at(k);
                    for (const auto& slot : slots) {
                        if (!slot.supported) continue;
                        auto value = override ? calc.calcBlend(slot, f, above) : calc.calcDelta(slot, f, above);
                        if (value) {
                            model::access::data_value::setByTypeRank(slot.typeRank, slot.type, target,
                                                                     std::move(*value));
                        }
                    }
                }
                update.update2(topology, statics, frame, detail::noChangedData(), settings, static_cast<int>(f),
                               layer.layers, scene_.relaxSettings, false, 3);
            }
        });
    }
    interpolateLayer(current, current_ == -1);
    weights_->processDeltas(*base_.animation, *current.animation, current_ == -1);
    calcResultAnimation(false);
    return true;
}

// ---------------------------------------------------------------- recalculation hooks

void Manager::beforeNormalizeSections() {
    if (!isFullMode() || current_ == -1) return;
    bool changed = false;
    for (auto& [id, track] : getCurrentStackedLayerNonConst().layers.layers.layerById) {
        for (auto& [frame, section] : track.sections) {
            if (section.interval.interpolation == GeneralInterpolatorType::AI) {
                section.interval.interpolation = GeneralInterpolatorType::FIXED;
                changed = true;
            }
        }
    }
    if (changed) {
        if (auto* log = scene_.getEventLogOrNull()) {
            log->process(detail::kAiChangedToFixed, common::IMessageHandler::Level::Warning, {}, true);
        }
    }
}

bool Manager::tryResizeAnimationByLayers() {
    if (!isFullMode()) return false;
    layers::special::fit_animation_size_by_layers(base_.layers, *base_.animation);
    std::size_t n = base_.animation->size();
    for (auto& layer : stacked_) {
        layers::special::fit_animation_size_by_layers(layer.layers, *layer.animation);
        n = std::max(n, layer.animation->size());
    }
    auto& result = getResultAnimationNonConst();
    const auto fill = result.at(result.size() - 1);
    resizeWith(result, n, fill);
    if (previous_) resizeWith(*previous_, result.size(), fill);
    return true;
}

bool Manager::reloadInterpolator() {
    if (!isFullMode()) return false;
    if (restoredFromSnapshot_) return true;
    reloadLayer(base_, true);
    for (auto& layer : stacked_) reloadLayer(layer, false);
    return true;
}

void Manager::saveModifiedFlags() {
    modifiedBefore_.clear();
    modifiedBefore_.push_back(base_.interpolator.isModified());
    for (const auto& layer : stacked_) modifiedBefore_.push_back(layer.interpolator.isModified());
}

bool Manager::keepResultIfUnchanged() {
    if (!result_) return false;
    if (pending_) return pending_->resultAnimation && sameBits(*pending_->resultAnimation, *result_);
    if (!resultBefore_ || result_->size() > resultBefore_->size()) return false;
    for (std::size_t f = 0; f < result_->size(); ++f) {
        if (!sameBits((*result_)[f], (*resultBefore_)[f], std::make_index_sequence<model::data_value_type_count>{})) {
            return false;
        }
    }
    std::swap(*result_, *resultBefore_);
    return true;
}

bool Manager::makeRecalcs(bool topologyTaken, bool otherInputsTaken) {
    if (!isFullMode()) return false;
    if (loading_) return true;
    if (topologyTaken) weights_->onTopologyChanged();
    if (std::exchange(restoredFromSnapshot_, false)) {
        getCurrentLayerNonConst().interpolator.modified = restoredModified_;
        if (cancelled_) {
            // Every input of the result is as the session found it: so is the result.
            if (cancelled_->resultAnimation && result_) std::swap(*result_, *cancelled_->resultAnimation);
            if (hadPrevious_ && pendingPrevious_) {
                previous_ = std::move(pendingPrevious_);
            } else if (!hadPrevious_) {
                previous_.reset();
            }
            cancelled_.reset();
            return true;
        }
        calcResultAnimation(false);
        return true;
    }
    // Nothing was edited: propagating the result back into the current layer would only round
    // the layer's values (and the result composed from them) in the last bits.
    if (!topologyTouched_ && !recordsModified_ && !otherInputsTaken && keepResultIfUnchanged()) {
        if (topologyTaken) {
            // The rig graph may have changed what the layers compose to; then the reloaded
            // interpolators stay marked.
            const model::Animation_frames kept = *result_;
            calcResultAnimation(false);
            if (!sameBits(kept, *result_)) return true;
        }
        // The reload found the topology the layers' frames were interpolated for.
        if (modifiedBefore_.size() == stacked_.size() + 1) {
            base_.interpolator.modified = modifiedBefore_[0];
            for (std::size_t i = 0; i < stacked_.size(); ++i)
                stacked_[i].interpolator.modified = modifiedBefore_[i + 1];
        }
        return true;
    }
    propagated_ = true;
    return calcAdditiveLayerData();
}

void Manager::onInterpolated() {
    if (isFullMode() && current_ == -1 && result_) *base_.animation = *result_;
}

}  // namespace domain::scene::additive_layers
