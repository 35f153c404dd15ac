#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/layers/indices_container.h"
#include "domain/scene/layers/layer_records.h"

namespace domain::scene::model {
struct ModelObject;
class Topology;
}  // namespace domain::scene::model
namespace domain::scene::interpolation {
struct Offset;
}

namespace domain::scene::layers {

// Frame number of the layers; all bits set means none.
using Frame = std::uint64_t;
inline constexpr Frame kNoFrame = std::numeric_limits<Frame>::max();

// The first member of every layer and folder.
struct Header {
    // Containing folder; null for the root folder.
    Guid parent;
    Guid id;
    std::string name;
};

// A repeating range of a layer.
struct Cycle {
    // First frame of the repetitions before the active part, or kNoFrame.
    Frame left_inactive_frame_index = kNoFrame;
    // Last frame of the repetitions after the active part, or kNoFrame.
    Frame right_inactive_frame_index = kNoFrame;
    // The active part, both ends included.
    Frame first_active_frame_index = 0;
    Frame last_active_frame_index = 0;
    // The interval in effect after the cycle, up to the next key outside it.
    layer::Interval following_interval;
    // Root motion carried across repetitions; null for a plain cycle.
    std::shared_ptr<interpolation::Offset> offset;

    // The left inactive frame when set, else the first active frame.
    Frame leftFrameIndex() const;
    // The right inactive frame when set, else the last active frame.
    Frame rightFrameIndex() const;
    // Whether frame lies in the cycle's zone.
    bool containsFrame(Frame frame) const;
};

// The timing structure of the objects placed on it: keys, intervals, cycles and the
// objects' animation setting bytes.
class Layer {
public:
    Header header;
    bool locked = false;
    bool visible = true;
    // The objects placed on this layer.
    std::unordered_set<common::GenericId<model::ModelObject>> obj_ids;
    // Key frame to section; a section's interval lasts up to the next key.
    std::map<Frame, layer::Section> sections;
    std::vector<Cycle> cycles;

    // Whether a section starts at frame.
    bool isKey(Frame frame) const;
    // A key at frame, or the interval in effect there is FIXED or AI.
    bool isKeyOrFixed(Frame frame) const;
    // Every key frame.
    index::FramesIndices keyFrameIndices() const;
    // The greatest key frame; Exception "empty sections" without sections.
    Frame lastKeyPos() const;
    // Some key frame lies in [first, last].
    bool hasKey(Frame first, Frame last) const;
    // The greatest key frame not after frame; throws Exception "can't find actual pos".
    Frame actualKeyPos(Frame frame) const;
    // Same as actualKeyPos.
    Frame actualSectionPos(Frame frame) const;
    // The first key frame after frame, if any.
    std::optional<Frame> nextKeyPos(Frame frame) const;
    // The section at actualKeyPos(frame), its key and its interval.
    const layer::Section& actualSection(Frame frame) const;
    const layer::Key& actualKey(Frame frame) const;
    const layer::Interval& interval(Frame frame) const;
    // The section starting exactly at frame; std::out_of_range when none.
    const layer::Section& section(Frame frame) const;
    layer::Section& section(Frame frame);
    const layer::Key& key(Frame frame) const;
    // The section starting at frame, or null. Throws "can't find actual pos" when no
    // section starts at or before frame.
    const layer::Section* findSection(Frame frame) const;

    // Brings the sections into the form the layers invariant demands: a section at 0, one
    // byte per Animation setting of each object in every settings table, STEP between
    // adjacent keys and at the end of the layer.
    void normalizeSections(const model::Topology& topology);
};

}  // namespace domain::scene::layers
