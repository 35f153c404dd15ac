#include "domain/scene/layers/cycles_viewer.h"

#include <stdexcept>

namespace domain::scene::layers {

namespace {
template <class Cycles>
auto* firstContaining(Cycles& cycles, Frame frame) {
    for (auto& cycle : cycles) {
        if (cycle.containsFrame(frame)) {
            return &cycle;
        }
    }
    return static_cast<decltype(&cycles.front())>(nullptr);
}
}  // namespace

const Cycle* CyclesViewer::findCycle(Frame frame) const {
    return firstContaining(layer_.cycles, frame);
}

std::optional<Frame> CyclesViewer::getActivePos(Frame frame) const {
    const Cycle* cycle = findCycle(frame);
    if (cycle == nullptr) {
        return std::nullopt;
    }
    const Frame first = cycle->first_active_frame_index;
    const Frame last = cycle->last_active_frame_index;
    const Frame length = last - first + 1;
    if (frame < first) {
        const Frame repeats = (first - frame + length - 1) / length;
        return frame + repeats * length;
    }
    if (frame > last) {
        return first + (frame - last - 1) % length;
    }
    return frame;
}

std::optional<Frame> CyclesViewer::getActiveSectionPos(Frame frame) const {
    const auto active = getActivePos(frame);
    if (!active) {
        return std::nullopt;
    }
    const Cycle* cycle = findCycle(frame);
    const Frame first = cycle->first_active_frame_index;
    // With no key of the active zone at or before the active position the loop wraps.
    if (auto after = layer_.sections.upper_bound(*active);
        after == layer_.sections.begin() || std::prev(after)->first < first) {
        return layer_.actualSectionPos(cycle->last_active_frame_index);
    }
    return layer_.actualSectionPos(*active);
}

CyclesViewer::IntervalHolder CyclesViewer::getIntervalHolderPos(Frame frame) const {
    if (const auto section = getActiveSectionPos(frame)) {
        return SectionPos{*section};
    }
    const Frame section = layer_.actualSectionPos(frame);
    if (const Cycle* cycle = findCycle(section)) {
        return CyclePos{cycle->first_active_frame_index};
    }
    return SectionPos{section};
}

const layer::Interval& CyclesViewer::getInterval(Frame frame) const {
    return getInterval(getIntervalHolderPos(frame));
}

const layer::Interval& CyclesViewer::getInterval(const IntervalHolder& holder) const {
    if (const auto* cyclePos = std::get_if<CyclePos>(&holder)) {
        const Cycle* cycle = findCycle(cyclePos->frame);
        if (cycle == nullptr) {
            throw std::out_of_range("no cycle at the interval holder's frame");
        }
        return cycle->following_interval;
    }
    return layer_.section(std::get<SectionPos>(holder).frame).interval;
}

Cycle* CyclesEditor::findCycle(Frame frame) {
    return firstContaining(layer_.cycles, frame);
}

void CyclesEditor::changeInterval(Frame frame, const std::function<void(layer::Interval&)>& change) {
    const auto holder = CyclesViewer(layer_).getIntervalHolderPos(frame);
    if (const auto* cyclePos = std::get_if<CyclesViewer::CyclePos>(&holder)) {
        Cycle* cycle = findCycle(cyclePos->frame);
        if (cycle == nullptr) {
            throw std::out_of_range("no cycle at the interval holder's frame");
        }
        change(cycle->following_interval);
        return;
    }
    change(layer_.section(std::get<CyclesViewer::SectionPos>(holder).frame).interval);
}

}  // namespace domain::scene::layers
