// The operations of the layers editor on the sections of a layer: keys, intervals, the
// fixing that a pose edit between keys triggers, and the key toggle of the timeline.
#include <unordered_set>

#include "common/zvk_exception.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/viewer.h"

namespace domain::scene::layers {

namespace {
using Type = GeneralInterpolatorType;

bool holdsPose(Type type) {
    return type == Type::STEP || type == Type::FIXED;
}
}  // namespace

void Editor::setSection(layer::Section section, Frame frame, const Guid& layerId) {
    layer(layerId).sections.insert_or_assign(frame, std::move(section));
}

void Editor::unsetSection(Frame frame, const Guid& layerId) {
    layer(layerId).sections.erase(frame);
}

void Editor::setSections(std::map<Frame, layer::Section>&& sections, const Guid& layerId) {
    layer(layerId).sections = std::move(sections);
}

void Editor::changeSection(Frame frame, const Guid& layerId, const std::function<void(layer::Section*)>& change) {
    layer::Section copy = layer(layerId).section(frame);
    change(&copy);
    setSection(std::move(copy), frame, layerId);
}

void Editor::changeActualSection(Frame frame, const Guid& layerId, const std::function<void(layer::Section*)>& change) {
    changeSection(layer(layerId).actualSectionPos(frame), layerId, change);
}

bool Editor::setFixedInterpolationIfNeed(const Guid& layerId, Frame start, Frame end) {
    Layer& target = layer(layerId);
    if (start > end || target.sections.empty()) return false;
    const Frame last = target.lastKeyPos();
    bool changed = false;
    // Walking sections instead of frames: a section is met by the frame loop exactly when
    // one of the non-key frames it governs lies in [start, end].
    auto it = target.sections.upper_bound(start);
    if (it != target.sections.begin()) --it;
    for (; it != target.sections.end() && it->first <= end; ++it) {
        const Frame p = it->first;
        if (p == last) break;
        const Frame next = std::next(it)->first;
        const Frame firstGoverned = std::max(p + 1, start);
        if (firstGoverned >= next || firstGoverned > end) continue;
        auto& interpolation = it->second.interval.interpolation;
        if (!holdsPose(interpolation) && interpolation != Type::AI) {
            interpolation = Type::FIXED;
            changed = true;
        }
    }
    return changed;
}

bool Editor::setFixedInterpolationIfNeed(const Guid& layerId, Frame frame) {
    return setFixedInterpolationOrKeyIfNeed(layerId, frame, FixInterpolation::Fixed);
}

bool Editor::setFixedInterpolationOrKeyIfNeed(const Guid& layerId, Frame frame, FixInterpolation action) {
    return setFixedInterpolationOrKeyIfNeed(
        layers_, [this]() -> Layers& { return layers_; }, layerId, frame, action);
}

bool Editor::setFixedInterpolationOrKeyIfNeed(const Guid& layerId, Frame frame, bool key) {
    return setFixedInterpolationOrKeyIfNeed(layerId, frame, key ? FixInterpolation::Key : FixInterpolation::Fixed);
}

bool Editor::setFixedInterpolationOrKeyIfNeed(const Layers& layers, const TakeLayers& take, const Guid& layerId,
                                              Frame frame, FixInterpolation action) {
    switch (action) {
        case FixInterpolation::None:
            return false;
        case FixInterpolation::Fixed: {
            const Layer& current = layers.layers.at(layerId);
            const Frame p = current.actualSectionPos(frame);
            if (p == frame || p == current.lastKeyPos()) return false;
            if (holdsPose(CyclesViewer(current).getInterval(frame).interpolation)) return false;
            CyclesEditor(take().layers.at(layerId)).changeInterval(frame, [](layer::Interval& interval) {
                interval.interpolation = Type::FIXED;
            });
            return true;
        }
        case FixInterpolation::Key: {
            const Layer& current = layers.layers.at(layerId);
            const Frame p = current.actualKeyPos(frame);
            if (p == frame) return false;
            layer::Section made = current.section(p);
            made.key.common = made.interval.common;
            made.key.label = LayerFrame::noLabel;
            take().layers.at(layerId).sections.insert_or_assign(frame, std::move(made));
            return true;
        }
    }
    throw common::ZvkException("Unexpected behavior when changing interpolation");
}

bool Editor::setFixedInterpolationIfNeed(const model::Topology& topology, const std::unordered_set<DataId>& dataIds,
                                         Frame frame, bool ignoreLocked) {
    return setFixedInterpolationOrKeyIfNeed(topology, dataIds, frame, ignoreLocked, FixInterpolation::Fixed);
}

bool Editor::setFixedInterpolationOrKeyIfNeed(const model::Topology& topology,
                                              const std::unordered_set<DataId>& dataIds, Frame frame, bool ignoreLocked,
                                              FixInterpolation action) {
    return setFixedInterpolationOrKeyIfNeed(
        layers_, [this]() -> Layers& { return layers_; }, topology, dataIds, frame, ignoreLocked, action);
}

bool Editor::setFixedInterpolationOrKeyIfNeed(const Layers& layers, const TakeLayers& take,
                                              const model::Topology& topology,
                                              const std::unordered_set<DataId>& dataIds, Frame frame, bool ignoreLocked,
                                              FixInterpolation action) {
    bool changed = false;
    Layers* writable = nullptr;
    const TakeLayers remember = [&]() -> Layers& {
        writable = &take();
        return *writable;
    };
    std::unordered_set<Guid> done;
    for (const auto& layerId : Viewer(layers).layerIdsByActuals(topology, dataIds, ignoreLocked)) {
        if (!done.insert(layerId).second) continue;
        // After the first change the edits are read back from the writable tree.
        const Layers& current = writable != nullptr ? *writable : layers;
        changed = setFixedInterpolationOrKeyIfNeed(current, remember, layerId, frame, action) || changed;
    }
    if (changed) Editor(*writable).normalizeSections(topology);
    return changed;
}

void Editor::addOrRemoveKeys(const index::IndicesContainer& cells) {
    const Viewer viewer(layers_);
    const auto layerIds = viewer.allIncludedLayerIds(cells.itemIds(), true);
    const auto frames = cells.allFrameIndices();
    if (layerIds.empty() || frames.empty()) return;

    bool removal = true;
    for (const auto& id : layerIds) {
        const Layer& current = viewer.layer(id);
        for (Frame f : frames) {
            if (!current.isKey(f)) {
                removal = false;
                break;
            }
        }
        if (!removal) break;
    }

    for (const auto& id : layerIds) {
        Layer& target = layer(id);
        for (auto f = frames.frames().rbegin(); f != frames.frames().rend(); ++f) {
            const Frame frame = *f;
            if (removal) {
                if (frame == 0) {
                    layer::Section& old = target.sections.at(0);
                    layer::Section reset;
                    reset.key.settingsValues = std::move(old.key.settingsValues);
                    reset.interval.settingsValues = std::move(old.interval.settingsValues);
                    old = std::move(reset);
                    continue;
                }
                if (target.isKey(frame - 1)) {
                    changeSection(frame - 1, id, [&](layer::Section* previous) {
                        previous->interval = target.section(frame).interval;
                    });
                }
                target.sections.erase(frame);
                continue;
            }
            if (target.isKey(frame)) continue;
            layer::Section made = target.actualSection(frame);
            made.key.label = LayerFrame::noLabel;
            made.key.velocities.clear();
            made.key.left_weight_velocity = kDefaultVelocityWeight;
            made.key.right_weight_velocity = kDefaultVelocityWeight;
            if (!target.cycles.empty()) {
                const CyclesViewer cycles(target);
                const auto holder = cycles.getIntervalHolderPos(frame);
                if (std::holds_alternative<CyclesViewer::CyclePos>(holder)) made.interval = cycles.getInterval(holder);
            }
            target.sections.emplace(frame, std::move(made));
        }
    }
}

}  // namespace domain::scene::layers
