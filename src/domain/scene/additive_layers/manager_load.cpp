#include <algorithm>
#include <set>

#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/data_value_calc.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/rig_node/rig_context.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"

// Loading, copying, time-stretch support and delta moves of the additive layers.
namespace domain::scene::additive_layers {

void Manager::applyLoadedLayers(Layer base, std::vector<Layer> stacked, int currentIndex, session::Session& session) {
    if (!base.animation ||
        std::any_of(stacked.begin(), stacked.end(), [](const Layer& layer) { return !layer.animation; })) {
        throw common::ZvkException("Manager::applyLoadedLayers: layer without animation");
    }
    if (currentIndex < -1 || currentIndex >= static_cast<int>(stacked.size())) {
        throw common::ZvkException("Manager::applyLoadedLayers: wrong current layer index");
    }
    if (!stacked.empty() && base.animation->empty()) {
        throw std::out_of_range("vector::at invalid subscript");
    }
    base_.layers = std::move(base.layers);
    if (stacked.empty()) {
        if (isFullMode()) {
            stacked_.clear();
            current_ = -1;
            *result_ = std::move(*base_.animation);
            base_.animation = std::move(result_);
        }
        if (base.animation.get() != base_.animation.get()) *base_.animation = std::move(*base.animation);
        return;
    }
    if (!result_) result_ = std::move(base_.animation);
    base_.animation = std::move(base.animation);
    stacked_ = std::move(stacked);
    current_ = currentIndex;
    std::size_t d = base_.animation->size();
    for (const auto& layer : stacked_) d = std::max(d, layer.animation->size());
    const auto first = base_.animation->at(0);
    result_->clear();
    for (std::size_t i = 0; i < d; ++i) result_->push_back(first);
    session.takeUpdate() =
        interpolation::generate_update(scene_.getTopology(), rig_node::Rig_context{&scene_.getAssetsManager()});
    reloadLayer(base_, true);
    interpolateLayer(base_, true);
    for (auto& layer : stacked_) {
        reloadLayer(layer, false);
        interpolateLayer(layer, false);
    }
    calcResultAnimation(false);
}

std::vector<std::vector<int>> Manager::convertToAllRootsAtEachFrame(const std::vector<std::vector<int>>& perFrame) {
    std::set<int> all;
    for (const auto& list : perFrame) all.insert(list.begin(), list.end());
    return std::vector<std::vector<int>>(perFrame.size(), std::vector<int>(all.begin(), all.end()));
}

void Manager::copyTo(Manager& other) const {
    if (isFullMode()) {
        other.stacked_.clear();
        for (const auto& layer : stacked_) other.stacked_.push_back(layer.makeCopy());
        if (!other.result_) {
            // The other's shown animation object keeps showing.
            other.result_ = std::move(other.base_.animation);
            other.base_.animation = std::make_unique<model::Animation_frames>();
        }
        *other.result_ = *result_;
    }
    Layer copy = base_.makeCopy();
    *other.base_.animation = std::move(*copy.animation);
    copy.animation = std::move(other.base_.animation);
    other.base_ = std::move(copy);
    other.current_ = current_;
}

void Manager::afterStretch() {
    Layer& current = getCurrentLayerNonConst();
    reloadLayer(current, current_ == -1);
    calcResultAnimation(false);
}

StretchData Manager::createStretchData() const {
    if (isSimpleMode()) return StretchData(*this, nullptr);
    auto layer = std::make_unique<Layer>();
    layer->type = Layer::kBase;
    layer->animation = std::make_unique<model::Animation_frames>();
    const layers::Viewer viewer(base_.layers);
    auto merged = viewer.mergedLayer(scene_.getTopology(), viewer.allLayerIds(), true);
    if (merged.sections.empty()) throw std::out_of_range("map::at:  key not found");
    merged.sections.erase(std::next(merged.sections.begin()), merged.sections.end());
    merged.cycles.clear();
    const std::size_t a = getResultAnimation().size();
    if (a > 1) {
        auto& first = merged.sections.at(0);
        first.interval.interpolation = GeneralInterpolatorType::FIXED;
        auto last = first;
        last.interval.interpolation = GeneralInterpolatorType::STEP;
        merged.sections[a - 1] = std::move(last);
    }
    layer->layers.layers.insert(std::move(merged));
    reloadLayer(*layer, true);
    return StretchData(*this, std::move(layer));
}

void Manager::resizeAnimationForCopyDeltas() {
    if (current_ == -1 || !isFullMode()) return;
    const auto& own = *getCurrentStackedLayer().animation;
    auto& result = getResultAnimationNonConst();
    if (own.size() <= result.size()) return;
    const auto last = result.at(result.size() - 1);
    while (result.size() < own.size()) result.push_back(last);
    if (previous_ && !previous_->empty()) {
        const auto lastPrevious = previous_->at(previous_->size() - 1);
        while (previous_->size() < result.size()) previous_->push_back(lastPrevious);
    }
}

bool Manager::copyDelta(const common::GenericId<model::Data>& data, std::size_t from, std::size_t to) {
    const auto& topology = scene_.getTopology();
    const auto& record = model::access::data::get(data, topology);
    if (!(record.mode == model::Data::Mode::Animation && DataValueCalc::dataTypeIsSupported(record.type))) {
        return false;
    }
    auto& own = *getCurrentLayerNonConst().animation;
    auto value = model::access::data_value::get(data, topology, own.at(from));
    model::access::data_value::set(data, topology, own.at(to), std::move(value));
    return true;
}

void Manager::afterCopyAllDeltas() {
    Layer& current = getCurrentLayerNonConst();
    const std::size_t n = layers::Viewer(current.layers).lastKeyPos() + 1;
    auto& own = *current.animation;
    if (own.size() > n) own.erase(own.begin() + static_cast<std::ptrdiff_t>(n), own.end());
    reloadLayer(current, current_ == -1);
    calcResultAnimation(false);
}

}  // namespace domain::scene::additive_layers
