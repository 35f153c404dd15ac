#include "domain/scene/layers/cycles_viewer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/exception.h"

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

std::string frameText(Frame frame) {
    return frame == kNoFrame ? std::string("no") : std::to_string(frame);
}

// The key at x, else the next key after x, else the last key before x.
Frame keyAtOrAfter(const Layer& layer, Frame x) {
    if (layer.isKey(x)) {
        return x;
    }
    if (const auto next = layer.nextKeyPos(x)) {
        return *next;
    }
    return layer.actualKeyPos(x);
}
}  // namespace

const Cycle& CyclesViewer::getCycle(Frame frame) const {
    const Cycle* cycle = findCycle(frame);
    if (cycle == nullptr) {
        throw Exception(fmt::format("CyclesViewer::getCycle: not found at {}.{})", layer_.header.name, frame));
    }
    return *cycle;
}

const Cycle* CyclesViewer::findCycle(Frame frame) const {
    return firstContaining(layer_.cycles, frame);
}

bool CyclesViewer::isPosInActiveCycleZone(Frame frame) const {
    const Cycle* cycle = findCycle(frame);
    return cycle != nullptr && cycle->first_active_frame_index <= frame && frame <= cycle->last_active_frame_index;
}

bool CyclesViewer::isPosInInactiveCycleZone(Frame frame) const {
    return findCycle(frame) != nullptr && !isPosInActiveCycleZone(frame);
}

bool CyclesViewer::isOffsetCyclePos(Frame frame) const {
    const Cycle* cycle = findCycle(frame);
    return cycle != nullptr && cycle->offset != nullptr &&
           frame == keyAtOrAfter(layer_, cycle->last_active_frame_index);
}

std::pair<Frame, Frame> CyclesViewer::getMostLeftAndRightFrameIndicesOfCycle(const Cycle& cycle) {
    return {cycle.leftFrameIndex(), cycle.rightFrameIndex()};
}

std::vector<const Cycle*> CyclesViewer::getCyclesInFrames(Frame a, Frame b) const {
    std::vector<const Cycle*> found;
    for (const auto& cycle : layer_.cycles) {
        if (cycle.rightFrameIndex() >= a && cycle.leftFrameIndex() <= b) {
            found.push_back(&cycle);
        }
    }
    return found;
}

bool CyclesViewer::anyCyclesExistInFrames(Frame a, Frame b) const {
    return std::any_of(layer_.cycles.begin(), layer_.cycles.end(),
                       [&](const Cycle& cycle) { return cycle.rightFrameIndex() >= a && cycle.leftFrameIndex() <= b; });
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
    // With no key of the active zone at or before the active position the loop wraps.
    if (auto after = layer_.sections.upper_bound(*active);
        after == layer_.sections.begin() || std::prev(after)->first < cycle->first_active_frame_index) {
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

std::optional<Frame> CyclesViewer::lastPos() const {
    std::optional<Frame> last;
    for (const auto& cycle : layer_.cycles) {
        last = std::max(last.value_or(0), cycle.rightFrameIndex());
    }
    return last;
}

Cycle& CyclesEditor::createCycle(Frame first, Frame last, bool withOffsetLayout) {
    Cycle* cycle = tryCreateCycle(first, last, withOffsetLayout);
    if (cycle == nullptr) {
        throw Exception(fmt::format("CyclesEditor::createCycle: wrong indices: first={}, last={})", first, last));
    }
    return *cycle;
}

Cycle* CyclesEditor::tryCreateCycle(Frame first, Frame last, bool withOffsetLayout) {
    if (!(first < last) || last == kNoFrame || !layer_.hasKey(first, last) ||
        CyclesViewer(layer_).anyCyclesExistInFrames(first, withOffsetLayout ? last + 1 : last)) {
        return nullptr;
    }
    Cycle cycle;
    cycle.first_active_frame_index = first;
    cycle.last_active_frame_index = last;
    cycle.following_interval = layer_.interval(last);
    if (withOffsetLayout) {
        applyOffsetLayout(cycle);
    }
    layer_.cycles.push_back(std::move(cycle));
    return &layer_.cycles.back();
}

void CyclesEditor::deleteCycle(Frame frame) {
    Cycle* cycle = findCycle(frame);
    if (cycle == nullptr) {
        throw Exception(fmt::format("CyclesEditor::deleteCycle: not found at {}.{})", layer_.header.name, frame));
    }
    layer_.cycles.erase(layer_.cycles.begin() + (cycle - layer_.cycles.data()));
}

void CyclesEditor::changeInactiveParts(Frame frame, Frame left, Frame right) {
    Cycle& cycle = getCycle(frame);
    const CyclesViewer viewer(layer_);
    const auto onlyThis = [&](Frame a, Frame b) {
        const auto found = viewer.getCyclesInFrames(a, b);
        return found.size() == 1 && found.front() == &cycle;
    };
    const bool accepted = (left == kNoFrame || left < cycle.first_active_frame_index) &&
                          (right == kNoFrame || right > cycle.last_active_frame_index) &&
                          (left == kNoFrame || onlyThis(left, cycle.first_active_frame_index)) &&
                          (right == kNoFrame || onlyThis(cycle.last_active_frame_index, right));
    if (!accepted) {
        throw Exception(
            fmt::format("CyclesEditor::changeInactiveParts: wrong indices; cycleFrame={}, left={}, right={})", frame,
                        frameText(left), frameText(right)));
    }
    cycle.left_inactive_frame_index = left;
    cycle.right_inactive_frame_index = right;
    if (cycle.offset) {
        applyOffsetLayout(cycle);
    }
}

Cycle& CyclesEditor::getCycle(Frame frame) {
    Cycle* cycle = findCycle(frame);
    if (cycle == nullptr) {
        throw Exception(fmt::format("CyclesEditor::getCycle: not found at {}.{})", layer_.header.name, frame));
    }
    return *cycle;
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

Cycle CyclesEditor::resizeCycle(Cycle cycle, Frame from, Frame to, bool keepInactiveEdges) {
    if (from == kNoFrame || to == kNoFrame) {
        throw common::ZvkException("When resizing cycle, noPos positions were transferred");
    }
    if (from == to) {
        return cycle;
    }
    auto& left = cycle.left_inactive_frame_index;
    auto& right = cycle.right_inactive_frame_index;
    auto& first = cycle.first_active_frame_index;
    auto& last = cycle.last_active_frame_index;
    if (from == left) {
        left = to < first ? to : kNoFrame;
    } else if (from == first) {
        if (to >= last) {
            throw common::ZvkException(fmt::format(
                "The offset of the cycle edge is not correct. NewFramePosition:{}, lastActiveFrameIndex:{}", to, last));
        }
        if (!keepInactiveEdges && left != kNoFrame) {
            left = to >= from ? left + (to - from) : (left >= from - to ? left - (from - to) : 0);
        }
        first = to;
        if (left != kNoFrame && left >= first) {
            left = kNoFrame;
        }
    } else if (from == last) {
        if (to <= first) {
            throw common::ZvkException(fmt::format(
                "The offset of the cycle edge is not correct. NewFramePosition:{}, firstActiveFrameIndex:{}", to,
                first));
        }
        if (!keepInactiveEdges && right != kNoFrame) {
            right = to >= from ? right + (to - from) : (right >= from - to ? right - (from - to) : 0);
        }
        last = to;
        if (right != kNoFrame) {
            if (cycle.offset) {
                right = std::max(right, to + 1);
            } else if (right <= to) {
                right = kNoFrame;
            }
        }
    } else if (from == right) {
        right = to > last ? to : kNoFrame;
    } else {
        throw common::ZvkException("The selected position does not correspond to the edges of the cycle");
    }
    return cycle;
}

void CyclesEditor::resizeCycle(Frame from, Frame to, bool keepInactiveEdges) {
    Cycle& current = getCycle(from);
    Cycle resized = resizeCycle(current, from, to, keepInactiveEdges);
    if (current.offset) {
        applyOffsetLayout(resized);
    }
    const Frame leftEdge = resized.leftFrameIndex();
    const Frame rightEdge = resized.rightFrameIndex();
    std::optional<Frame> conflict;
    for (const auto& other : layer_.cycles) {
        if (&other == &current) continue;
        if (other.containsFrame(leftEdge) && other.leftFrameIndex() != leftEdge && !conflict) {
            conflict = leftEdge;
        }
    }
    for (const auto& other : layer_.cycles) {
        if (&other == &current) continue;
        if (other.containsFrame(rightEdge) && other.rightFrameIndex() != rightEdge) {
            conflict = rightEdge;
        }
    }
    if (conflict) {
        throw common::ZvkException(fmt::format("Resized cycle intersects the other one in position {}", *conflict));
    }
    const Cycle old = current;
    std::vector<Cycle> kept;
    kept.reserve(layer_.cycles.size());
    std::size_t place = 0;
    for (auto& cycle : layer_.cycles) {
        const bool isCurrent = &cycle == &current;
        const bool reaches = cycle.rightFrameIndex() >= leftEdge && cycle.leftFrameIndex() <= rightEdge;
        if (!isCurrent && reaches && !old.containsFrame(cycle.first_active_frame_index)) {
            continue;
        }
        if (isCurrent) {
            place = kept.size();
        }
        kept.push_back(std::move(cycle));
    }
    kept[place] = std::move(resized);
    layer_.cycles = std::move(kept);
}

void CyclesEditor::normalize() {
    if (layer_.sections.empty()) {
        return;
    }
    const auto fill = [&](Frame target, Frame source) {
        auto found = layer_.sections.find(source);
        if (found != layer_.sections.end()) {
            layer::Section copy = found->second;
            layer_.sections.insert_or_assign(target, std::move(copy));
        } else {
            layer_.sections.erase(target);
        }
    };
    for (const auto& cycle : layer_.cycles) {
        const Frame first = cycle.first_active_frame_index;
        const Frame last = cycle.last_active_frame_index;
        const Frame left = cycle.left_inactive_frame_index;
        if (left != kNoFrame && left < first) {
            Frame k = last;
            for (Frame i = first - 1;; --i) {
                fill(i, k);
                if (i == left || i == 0 || k == 0) break;
                k = k == first ? last : k - 1;
            }
        }
        const Frame right = cycle.right_inactive_frame_index;
        if (right != kNoFrame && right > last) {
            Frame k = first;
            for (Frame j = last + 1; j <= right; ++j) {
                fill(j, k);
                k = k == last ? first : k + 1;
            }
        }
    }
}

void CyclesEditor::normalizeLayout() {
    for (auto& cycle : layer_.cycles) {
        if (cycle.offset) {
            applyOffsetLayout(cycle);
        }
    }
}

void CyclesEditor::applyOffsetLayout(Cycle& cycle) const {
    const Frame p1 = keyAtOrAfter(layer_, cycle.first_active_frame_index);
    const Frame p2 = keyAtOrAfter(layer_, cycle.last_active_frame_index);
    if (p1 != cycle.first_active_frame_index) {
        if (cycle.left_inactive_frame_index == kNoFrame ||
            cycle.left_inactive_frame_index > cycle.first_active_frame_index) {
            cycle.left_inactive_frame_index = cycle.first_active_frame_index;
        }
        cycle.first_active_frame_index = p1;
    }
    if (cycle.right_inactive_frame_index != kNoFrame &&
        cycle.right_inactive_frame_index > cycle.last_active_frame_index) {
        return;
    }
    if (cycle.last_active_frame_index == p2 && p1 != p2) {
        cycle.right_inactive_frame_index = p2;
        cycle.last_active_frame_index = p2 - 1;
    } else {
        cycle.right_inactive_frame_index = cycle.last_active_frame_index + 1;
    }
}

}  // namespace domain::scene::layers
