#include <boost/signals2/connection.hpp>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/rig_node/rig_context.h"
#include "domain/scene/scene.h"

// The Manager in edit sessions: the snapshot that makes topology changes undoable, and the
// listeners that keep the layers a session does not edit in step with the topology.
namespace domain::scene::additive_layers {

namespace {

using model::detail::notifier_status;

std::uint64_t getDataTypeRank(const model::Data& data, const model::Topology& topology) {
    if (model::access::data::find(data.id, topology) == nullptr) {
        throw common::ZvkException("getDataTypeRank: not found");
    }
    return model::access::type_rank::get(data.id, topology);
}

template <std::size_t I>
void addSlot(model::Data_value_storage& frame, std::uint64_t type, const std::optional<std::size_t>& rank) {
    if (I != type) return;
    using T = model::data_value_type_t<I>;
    auto& values = std::get<I>(frame);
    const T value = std::get<T>(defaultValue(I));
    if (!rank) {
        values.push_back(value);
        return;
    }
    if (values.size() <= *rank) values.resize(*rank + 1, value);
    values[*rank] = value;
}

template <std::size_t I>
void eraseSlot(model::Data_value_storage& frame, std::uint64_t type, std::size_t rank) {
    if (I != type) return;
    auto& values = std::get<I>(frame);
    if (rank < values.size()) values.erase(values.begin() + static_cast<std::ptrdiff_t>(rank));
}

template <std::size_t... I>
void addSlotAll(model::Data_value_storage& f, std::uint64_t t, const std::optional<std::size_t>& r,
                std::index_sequence<I...>) {
    (addSlot<I>(f, t, r), ...);
}
template <std::size_t... I>
void eraseSlotAll(model::Data_value_storage& f, std::uint64_t t, std::size_t r, std::index_sequence<I...>) {
    (eraseSlot<I>(f, t, r), ...);
}

constexpr auto kTypes = std::make_index_sequence<model::data_value_type_count>{};

// Data a batch erasure has reported but not yet removed. A batch reports every record before
// any of them leaves, so a rank read for a later report still counts the slots of the earlier
// ones, which the listener has already taken out of the frames.
class ReportedErasures {
public:
    // The slot of the data in frames that lost the slots of the reports before it.
    std::uint64_t slot(const model::Data& data, std::uint64_t rank, const model::Topology& topology) {
        std::erase_if(reported_, [&](const Entry& e) { return model::access::data::find(e.id, topology) == nullptr; });
        std::uint64_t before = 0;
        for (const auto& e : reported_) {
            if (e.type == data.type && e.rank < rank) ++before;
        }
        reported_.push_back({data.id, data.type, rank});
        return rank - before;
    }
    // A record that comes (back) in ends any batch.
    void clear() { reported_.clear(); }

private:
    struct Entry {
        common::GenericId<model::Data> id;
        std::uint64_t type;
        std::uint64_t rank;
    };
    std::vector<Entry> reported_;
};

}  // namespace

void Manager::onStartSession() {
    if (!isFullMode()) return;
    if (auto* log = scene_.getEventLogOrNull()) {
        const Layer& current = getCurrentLayer();
        if (!current.enabled) {
            log->process("Current animation layer is not enabled", common::IMessageHandler::Level::Warning, {}, true);
        } else if (current.weight == 0.0f) {
            log->process("Current animation layer has 0 weight", common::IMessageHandler::Level::Warning, {}, true);
        }
    }
    if (!pending_) {
        saveModifiedFlags();
        pending_ = snapshot();
        hadPrevious_ = previous_ != nullptr;
        if (previous_) pendingPrevious_ = std::make_unique<model::Animation_frames>(*previous_);
    }
}

void Manager::connectTopology() {
    auto& topology = const_cast<model::Topology&>(scene_.getTopology());
    // The animations of every layer but the current one, and the previous result.
    const auto others = [this](const std::function<void(model::Animation_frames&)>& fn) {
        fn(*base_.animation);
        for (auto& layer : stacked_) fn(*layer.animation);
    };
    const auto otherTrees = [this](const std::function<void(layers::Layers&)>& fn) {
        const auto* currentTree = &scene_.get_layers();
        if (&base_.layers != currentTree) fn(base_.layers);
        for (auto& layer : stacked_) {
            if (&layer.layers != currentTree) fn(layer.layers);
        }
    };
    const auto erasures = std::make_shared<ReportedErasures>();
    const auto dataListener = [this, others, &topology, erasures](const model::Data& data, notifier_status status) {
        if (status == notifier_status::modified) {
            recordsModified_ = true;
            return;
        }
        topologyTouched_ = true;
        if (status == notifier_status::inserted) {
            erasures->clear();
            if (data.mode != model::Data::Mode::Animation) return;
            auto& previous = getResultAnimationPreviousNonConst();
            const auto add = [&](model::Animation_frames& a) {
                for (auto& frame : a) addSlotAll(frame, data.type, std::nullopt, kTypes);
            };
            others(add);
            add(previous);
            return;
        }
        const auto rank = getDataTypeRank(data, topology);
        if (data.mode != model::Data::Mode::Animation) return;
        const auto slot = erasures->slot(data, rank, topology);
        auto& previous = getResultAnimationPreviousNonConst();
        const auto erase = [&](model::Animation_frames& a) {
            for (auto& frame : a) eraseSlotAll(frame, data.type, slot, kTypes);
        };
        others(erase);
        erase(previous);
    };
    const auto objectListener = [this, otherTrees, &topology](const model::ModelObject& object,
                                                              notifier_status status) {
        if (status == notifier_status::modified) return;
        topologyTouched_ = true;
        if (status == notifier_status::inserted) {
            otherTrees([&](layers::Layers& tree) {
                tree.layers.insertObjId(object.id, layers::Viewer(tree).defaultLayerId());
            });
            return;
        }
        if (model::access::model_object::find(object.id, topology) == nullptr) {
            throw common::ZvkException("getDataTypeRank: not found");
        }
        const auto rank = static_cast<int>(model::access::type_rank::get(object.id, topology));
        otherTrees([&](layers::Layers& tree) {
            if (tree.layers.hasObjId(object.id)) {
                tree.layers.eraseObjId(object.id, [rank](const auto&) { return rank; });
            }
        });
    };
    const auto settingListener = [this, otherTrees, &topology](const model::Setting& setting, notifier_status status) {
        if (status == notifier_status::modified) {
            recordsModified_ = true;
            return;
        }
        topologyTouched_ = true;
        if (setting.mode != model::Setting::Mode::Animation) return;
        otherTrees([&](layers::Layers& tree) {
            const Guid track = tree.layers.layerIdByObjIdOrNull(setting.objectId);
            if (track.isNull()) return;
            auto& layer = tree.layers.at(track);
            if (status == notifier_status::inserted) {
                model::editors_subfunctions::addAnimationSettingToLayer(topology, setting, layer, nullptr);
            } else {
                model::editors_subfunctions::deleteAnimationSettingFromLayer(topology, setting, layer);
            }
        });
    };
    connections_.push_back(
        std::make_unique<boost::signals2::scoped_connection>(topology.data().signal().connect(dataListener)));
    connections_.push_back(
        std::make_unique<boost::signals2::scoped_connection>(topology.objects().signal().connect(objectListener)));
    connections_.push_back(
        std::make_unique<boost::signals2::scoped_connection>(topology.settings().signal().connect(settingListener)));
}

void Manager::onTopologyTaken() {
    if (!isFullMode() || loading_) return;
    if (!connections_.empty()) throw common::ZvkException("unexpected connections");
    connectTopology();
}

void Manager::onAnimationTaken() {
    if (isFullMode() && !loading_ && !previous_ && result_) {
        previous_ = std::make_unique<model::Animation_frames>(*result_);
    }
}

std::unique_ptr<UndoRedoData> Manager::findSharedDataForSession() {
    // A session whose recalculation propagated its edit changed the layers' own frames too:
    // undoing it by propagating the restored result back would round them, so it records
    // the layers as well.
    if (!topologyTouched_ && !propagated_) pending_.reset();
    return std::move(pending_);
}

void Manager::onCancelSession() {
    // The topology is about to be restored by exchanging every record; the listeners must not
    // hear that as edits.
    connections_.clear();
    if (!pending_) return;
    auto& data = *pending_;
    const auto* currentTree = &scene_.get_layers();
    // Every layer comes back as the session found it: the listeners reshaped the frames and
    // the other layers' trees, the recalculation of a failed finish may have propagated into
    // the current layer's frames, and interpolators may have been reloaded. The session
    // restores the current tree itself. The interpolators were built for the topology and
    // trees the cancel restores, so nothing needs reloading.
    std::swap(*base_.animation, *data.baseLayer.animation);
    std::swap(base_.interpolator, data.baseLayer.interpolator);
    if (&base_.layers != currentTree) std::swap(base_.layers, data.baseLayer.layers);
    for (std::size_t i = 0; i < stacked_.size() && i < data.stackedLayers.size(); ++i) {
        auto& layer = stacked_[i];
        std::swap(*layer.animation, *data.stackedLayers[i].animation);
        std::swap(layer.interpolator, data.stackedLayers[i].interpolator);
        if (&layer.layers != currentTree) std::swap(layer.layers, data.stackedLayers[i].layers);
    }
    // The result waits for the recalculation: the session first reshapes it by the restored
    // topology and puts back only its roots, which leaves the values between keys that are
    // not interpolated (whole numbers, flags) at defaults.
    cancelled_ = std::move(pending_);
    restoredFromSnapshot_ = true;
    restoredModified_ = getCurrentLayer().interpolator.isModified();
}

void Manager::onEndSession() {
    connections_.clear();
    topologyTouched_ = false;
    recordsModified_ = false;
    propagated_ = false;
    resultBefore_.reset();
    restoredFromSnapshot_ = false;
    pending_.reset();
    pendingPrevious_.reset();
    cancelled_.reset();
}

void Manager::onSessionUndoRedo(UndoRedoData* data, interpolation::Update& update, bool topologyTaken) {
    if (topologyTaken) weights_->onTopologyChanged();
    if (data == nullptr) {
        // The session propagated nothing, so its undo or redo has nothing to propagate either
        // when it leaves the result as this one finds it.
        if (isFullMode() && result_) {
            resultBefore_ = std::make_unique<model::Animation_frames>(*result_);
            saveModifiedFlags();
        }
        return;
    }
    if (&scene_.get_layers() != &base_.layers) {
        swapBaseLayer(*data);
    } else {
        // The session restored the base layer's tree but neither its frames, which the data
        // listeners reshaped, nor its interpolator.
        std::swap(*base_.animation, *data->baseLayer.animation);
        std::swap(base_.interpolator, data->baseLayer.interpolator);
    }
    swapResultAnimation(*data);
    const auto* currentTree = &scene_.get_layers();
    for (std::size_t i = 0; i < stacked_.size(); ++i) {
        auto& theirs = data->stackedLayers.at(i);
        std::swap(stacked_[i].animation, theirs.animation);
        std::swap(stacked_[i].interpolator, theirs.interpolator);
        if (&stacked_[i].layers != currentTree) std::swap(stacked_[i].layers, theirs.layers);
    }
    update = interpolation::generate_update(scene_.getTopology(), rig_node::Rig_context{&scene_.getAssetsManager()});
    // The interpolators exchanged above were built for the topology and trees of this side of
    // the record: reloading them would only mark their caches stale.
    calcResultAnimation(false);
    restoredFromSnapshot_ = true;
    restoredModified_ = getCurrentLayer().interpolator.isModified();
}

}  // namespace domain::scene::additive_layers
