#include "domain/scene/frames/samplers.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "domain/scene/layers/selection.h"

namespace domain::scene::frames::samplers {

namespace {

using Iterator = FramesIndices::const_iterator;

// a limited to one past F's last frame, and how far a lay beyond that.
std::pair<Frame, std::uint64_t> limited(const FramesIndices& frames, Frame a) {
    const Frame last = frames.last();
    const Frame m = last < a ? last + 1 : a;
    return {m, a - m};
}

// The n largest frames strictly below m, appended in ascending order.
void appendBefore(const FramesIndices& frames, Frame m, std::uint64_t n, std::vector<Frame>& out) {
    const Iterator below = std::lower_bound(frames.begin(), frames.end(), m);
    const auto available = static_cast<std::uint64_t>(std::distance(frames.begin(), below));
    out.insert(out.end(), below - static_cast<std::ptrdiff_t>(std::min(n, available)), below);
}

// The first n frames strictly after a, appended in ascending order.
void appendAfter(const FramesIndices& frames, Frame a, std::uint64_t n, std::vector<Frame>& out) {
    const Iterator after = std::upper_bound(frames.begin(), frames.end(), a);
    const auto available = static_cast<std::uint64_t>(std::distance(after, frames.end()));
    out.insert(out.end(), after, after + static_cast<std::ptrdiff_t>(std::min(n, available)));
}

}  // namespace

FramesIndices Previous::operator()(Frame a, std::uint64_t n) const {
    const auto [m, beyond] = limited(frames_, a);
    std::vector<Frame> out;
    if (n > beyond) appendBefore(frames_, m, n - beyond, out);
    return FramesIndices(out.begin(), out.end());
}

FramesIndices Next::operator()(Frame a, std::uint64_t n) const {
    std::vector<Frame> out;
    appendAfter(frames_, a, n, out);
    return FramesIndices(out.begin(), out.end());
}

FramesIndices Neighbours::operator()(Frame a, std::uint64_t before, std::uint64_t after) const {
    const auto [m, beyond] = limited(frames_, a);
    std::vector<Frame> out;
    if (before > beyond) appendBefore(frames_, m, before - beyond, out);
    if (frames_.contains(m)) out.push_back(m);
    appendAfter(frames_, m, after, out);
    return FramesIndices(out.begin(), out.end());
}

FramesIndices Selected::operator()(const layers::Selector& selection) const {
    return layers::index::intersectIndices(frames_, selection.selection().allFrameIndices());
}

FramesIndices Single::operator()(Frame a) const {
    return frames_.contains(a) ? FramesIndices{a} : FramesIndices();
}

}  // namespace domain::scene::frames::samplers
