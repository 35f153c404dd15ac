#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "domain/scene/layers/layer.h"

namespace domain::scene::layers {

// Read-only answers about the cycles of one layer. A frame's cycle is the first cycle of
// the list whose zone contains it.
class CyclesViewer {
public:
    // Names a cycle by its first active frame.
    struct CyclePos {
        Frame frame = 0;
        bool operator==(const CyclePos&) const = default;
    };
    // Names a section by its key frame.
    struct SectionPos {
        Frame frame = 0;
        bool operator==(const SectionPos&) const = default;
    };
    // What holds the interval that governs a frame.
    using IntervalHolder = std::variant<CyclePos, SectionPos>;

    explicit CyclesViewer(const Layer& layer) : layer_(layer) {}

    // The cycle at frame; Exception when none.
    const Cycle& getCycle(Frame frame) const;
    // The cycle at frame, or null.
    const Cycle* findCycle(Frame frame) const;
    static bool cycleContainsFrameIndex(const Cycle& cycle, Frame frame) { return cycle.containsFrame(frame); }
    bool isPosInActiveCycleZone(Frame frame) const;
    bool isPosInInactiveCycleZone(Frame frame) const;
    // The cycle at frame has an offset and frame is the key at or after its last active frame.
    bool isOffsetCyclePos(Frame frame) const;
    // (left edge, right edge).
    static std::pair<Frame, Frame> getMostLeftAndRightFrameIndicesOfCycle(const Cycle& cycle);
    // The cycles reaching into [a, b], in list order.
    std::vector<const Cycle*> getCyclesInFrames(Frame a, Frame b) const;
    bool anyCyclesExistInFrames(Frame a, Frame b) const;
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
    // The greatest right edge; none without cycles.
    std::optional<Frame> lastPos() const;

private:
    const Layer& layer_;
};

// Changes of the cycles of one layer. Cycles of one layer never overlap.
class CyclesEditor {
public:
    explicit CyclesEditor(Layer& layer) : layer_(layer) {}

    // Creates a cycle over [first, last]; Exception when tryCreateCycle refuses.
    Cycle& createCycle(Frame first, Frame last, bool withOffsetLayout);
    // The new cycle, or null when the frames are not acceptable.
    Cycle* tryCreateCycle(Frame first, Frame last, bool withOffsetLayout);
    // Removes the cycle at frame; Exception when none.
    void deleteCycle(Frame frame);
    // Sets both inactive frames (kNoFrame removes a zone) of the cycle at frame.
    void changeInactiveParts(Frame frame, Frame left, Frame right);
    // The cycle at frame; Exception when none.
    Cycle& getCycle(Frame frame);
    // The cycle at frame, or null.
    Cycle* findCycle(Frame frame);
    // Lets change edit the interval that governs frame, in place.
    void changeInterval(Frame frame, const std::function<void(layer::Interval&)>& change);
    // Moves the edge at from of the cycle containing from to to.
    void resizeCycle(Frame from, Frame to, bool keepInactiveEdges);
    // The resized copy of cycle.
    static Cycle resizeCycle(Cycle cycle, Frame from, Frame to, bool keepInactiveEdges);
    // Makes the sections of every inactive zone copies of the active zone's sections.
    void normalize();
    // Applies the offset layout to every cycle with an offset.
    void normalizeLayout();

private:
    void applyOffsetLayout(Cycle& cycle) const;
    Layer& layer_;
};

}  // namespace domain::scene::layers
