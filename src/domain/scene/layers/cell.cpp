#include "domain/scene/layers/cell.h"

#include "domain/scene/layers/cycles_viewer.h"

namespace domain::scene::layers::layer {

namespace {
// The key (null when none) and interval of a layer at a frame, read in place.
struct CellView {
    const Key* key = nullptr;
    const Interval* interval = nullptr;
};

CellView viewCell(const Layer& layer, Frame frame) {
    const CyclesViewer viewer(layer);
    const auto holder = viewer.getIntervalHolderPos(frame);
    if (const auto* cyclePos = std::get_if<CyclesViewer::CyclePos>(&holder)) {
        return {nullptr, &viewer.getInterval(*cyclePos)};
    }
    const Interval* interval = &layer.section(std::get<CyclesViewer::SectionPos>(holder).frame).interval;
    const Frame keyPos = viewer.getActivePos(frame).value_or(frame);
    const auto found = layer.sections.find(keyPos);
    return {found == layer.sections.end() ? nullptr : &found->second.key, interval};
}
}  // namespace

Cell getCell(const Layer& layer, Frame frame) {
    const CellView view = viewCell(layer, frame);
    Cell cell;
    cell.interval = *view.interval;
    if (view.key != nullptr) {
        cell.key = *view.key;
    }
    return cell;
}

namespace {
// A flag already set, or a new disagreement, takes the default value.
template <class T>
void mixField(bool& mixed, T& value, const T& other, const T& fallback) {
    if (mixed || value != other) {
        mixed = true;
        value = fallback;
    }
}
}  // namespace

MixedCellT<Cell> mixCellFromLayers(Frame frame, const std::vector<const Layer*>& layers, const Key& defaultKey,
                                   const Interval& defaultInterval) {
    MixedCellT<Cell> result{getCell(*layers.front(), frame)};
    // The later layers are only compared with, so they are read in place: copying their
    // setting tables would cost an allocation per object and frame.
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const CellView other = viewCell(*layers[i], frame);
        auto& cell = result.cell;
        if (cell.key.has_value() != (other.key != nullptr)) {
            result.keyPresenceMixed = true;
        }
        if (cell.key && other.key) {
            auto& key = *cell.key;
            mixField(result.labelMixed, key.label, other.key->label, defaultKey.label);
            mixField(result.keyIkFkMixed, key.common.ik_fk, other.key->common.ik_fk, defaultKey.common.ik_fk);
            if (result.velocitiesMixed || key.velocities.empty() != other.key->velocities.empty()) {
                result.velocitiesMixed = true;
                key.velocities = defaultKey.velocities;
            }
            mixField(result.keyFixationMixed, key.common.fixation, other.key->common.fixation,
                     defaultKey.common.fixation);
        } else if (other.key) {
            cell.key = *other.key;
        }
        auto& interval = cell.interval;
        mixField(result.intervalIkFkMixed, interval.common.ik_fk, other.interval->common.ik_fk,
                 defaultInterval.common.ik_fk);
        mixField(result.intervalFixationMixed, interval.common.fixation, other.interval->common.fixation,
                 defaultInterval.common.fixation);
        mixField(result.interpolationMixed, interval.interpolation, other.interval->interpolation,
                 defaultInterval.interpolation);
    }
    return result;
}

}  // namespace domain::scene::layers::layer
