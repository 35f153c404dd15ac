#include "domain/scene/layers/layer.h"

#include <stdexcept>

#include "domain/scene/layers/exception.h"

namespace domain::scene::layers {

Frame Cycle::leftFrameIndex() const {
    return left_inactive_frame_index == kNoFrame ? first_active_frame_index : left_inactive_frame_index;
}

Frame Cycle::rightFrameIndex() const {
    return right_inactive_frame_index == kNoFrame ? last_active_frame_index : right_inactive_frame_index;
}

bool Cycle::containsFrame(Frame frame) const {
    return leftFrameIndex() <= frame && frame <= rightFrameIndex();
}

bool Layer::isKey(Frame frame) const {
    return sections.contains(frame);
}

Frame Layer::actualKeyPos(Frame frame) const {
    auto after = sections.upper_bound(frame);
    if (after == sections.begin()) {
        throw Exception("can't find actual pos");
    }
    return std::prev(after)->first;
}

Frame Layer::actualSectionPos(Frame frame) const {
    return actualKeyPos(frame);
}

std::optional<Frame> Layer::nextKeyPos(Frame frame) const {
    auto after = sections.upper_bound(frame);
    return after == sections.end() ? std::nullopt : std::optional(after->first);
}

const layer::Section& Layer::actualSection(Frame frame) const {
    return sections.at(actualKeyPos(frame));
}

const layer::Key& Layer::actualKey(Frame frame) const {
    return actualSection(frame).key;
}

const layer::Interval& Layer::interval(Frame frame) const {
    return actualSection(frame).interval;
}

namespace {
template <class Sections>
auto& sectionAt(Sections& sections, Frame frame) {
    auto found = sections.find(frame);
    if (found == sections.end()) {
        throw std::out_of_range("map::at:  key not found");
    }
    return found->second;
}
}  // namespace

const layer::Section& Layer::section(Frame frame) const {
    return sectionAt(sections, frame);
}

layer::Section& Layer::section(Frame frame) {
    return sectionAt(sections, frame);
}

const layer::Key& Layer::key(Frame frame) const {
    return sectionAt(sections, frame).key;
}

const layer::Section* Layer::findSection(Frame frame) const {
    actualKeyPos(frame);
    auto found = sections.find(frame);
    return found == sections.end() ? nullptr : &found->second;
}

}  // namespace domain::scene::layers
