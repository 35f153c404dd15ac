#pragma once

#include <functional>
#include <optional>
#include <variant>

#include "domain/scene/layers/layer.h"

namespace domain::scene::layers {

// Read-only answers about the cycles of one layer.
class CyclesViewer {
public:
    // Names a cycle by its first active frame.
    struct CyclePos {
        Frame frame = 0;
    };
    // Names a section by its key frame.
    struct SectionPos {
        Frame frame = 0;
    };
    // What holds the interval that governs a frame.
    using IntervalHolder = std::variant<CyclePos, SectionPos>;

    explicit CyclesViewer(const Layer& layer) : layer_(layer) {}

    // The first cycle containing frame, or null.
    const Cycle* findCycle(Frame frame) const;
    // The active-zone frame that frame repeats; none outside every cycle.
    std::optional<Frame> getActivePos(Frame frame) const;
    // The section frame governing frame's active position; none outside every cycle.
    std::optional<Frame> getActiveSectionPos(Frame frame) const;
    // The holder of the interval that governs frame.
    IntervalHolder getIntervalHolderPos(Frame frame) const;
    // The interval that governs frame, taking cycles into account.
    const layer::Interval& getInterval(Frame frame) const;
    // The interval a holder names.
    const layer::Interval& getInterval(const IntervalHolder& holder) const;

private:
    const Layer& layer_;
};

// Changes of the cycles of one layer.
class CyclesEditor {
public:
    explicit CyclesEditor(Layer& layer) : layer_(layer) {}

    // The first cycle containing frame, or null.
    Cycle* findCycle(Frame frame);
    // Lets change edit the interval that governs frame, in place.
    void changeInterval(Frame frame, const std::function<void(layer::Interval&)>& change);

private:
    Layer& layer_;
};

}  // namespace domain::scene::layers
