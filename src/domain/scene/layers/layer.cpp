#include "domain/scene/layers/layer.h"

#include <stdexcept>

#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/topology.h"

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

bool Layer::isKeyOrFixed(Frame frame) const {
    if (isKey(frame)) {
        return true;
    }
    const auto type = interval(frame).interpolation;
    return type == GeneralInterpolatorType::FIXED || type == GeneralInterpolatorType::AI;
}

index::FramesIndices Layer::keyFrameIndices() const {
    std::vector<Frame> frames;
    frames.reserve(sections.size());
    for (const auto& [frame, section] : sections) {
        frames.push_back(frame);
    }
    return index::FramesIndices(frames.begin(), frames.end());
}

Frame Layer::lastKeyPos() const {
    if (sections.empty()) {
        throw Exception("empty sections");
    }
    return sections.rbegin()->first;
}

bool Layer::hasKey(Frame first, Frame last) const {
    auto found = sections.lower_bound(first);
    return found != sections.end() && found->first <= last;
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

void Layer::normalizeSections(const model::Topology& topology) {
    if (sections.empty() || sections.begin()->first != 0) {
        sections.emplace(0, layer::Section{});
    }

    for (const auto& object : obj_ids) {
        const std::size_t count = model::editors_subfunctions::getAnimationSettingsBucketSize(topology, object);
        if (count == 0) {
            continue;
        }
        const auto rank = static_cast<std::int32_t>(model::access::type_rank::get(object, topology));
        const auto fit = [&](SettingsValues& table) { table[rank].resize(count, std::byte{0}); };
        for (auto& [frame, section] : sections) {
            fit(section.key.settingsValues);
            fit(section.interval.settingsValues);
        }
        for (auto& cycle : cycles) {
            fit(cycle.following_interval.settingsValues);
        }
    }

    for (auto it = sections.begin(), next = std::next(it); next != sections.end(); it = next++) {
        if (next->first == it->first + 1) {
            auto& interval = it->second.interval;
            interval.common = it->second.key.common;
            interval.interpolation = GeneralInterpolatorType::STEP;
            interval.settingsValues = it->second.key.settingsValues;
        }
    }

    const Frame last = sections.rbegin()->first;
    for (auto& cycle : cycles) {
        if (cycle.containsFrame(last)) {
            cycle.following_interval.interpolation = GeneralInterpolatorType::STEP;
            cycle.following_interval.common.fixation = LayerFrame::Fixation::FREE;
            return;
        }
    }
    auto& interval = sections.rbegin()->second.interval;
    interval.interpolation = GeneralInterpolatorType::STEP;
    interval.common.fixation = LayerFrame::Fixation::FREE;
}

}  // namespace domain::scene::layers
