#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/generic_id.h"

namespace common {
class IMessageHandler;
}
namespace domain::scene {
class Scene;
class SceneModelEditor;
}  // namespace domain::scene
namespace domain::scene::model {
struct ModelObject;
}

// kv7 animation files (little-endian binary: joint indices, half-precision positions and
// packed quaternions in an X-mirrored frame) and their bones-id XML files.
namespace domain::scene::kv7_loader {

// The first 8 bytes of every kv7 file.
inline constexpr std::uint64_t kFormatLabel = 0x1a022c2d2c0eeULL;
// The most frames a file may hold.
inline constexpr std::int32_t kMaxFrames = 1 << 20;
// The deepest element nesting a bones-id file may have.
inline constexpr int kMaxXmlDepth = 64;

// One record of a pose section, decoded as stored (mirrored coordinates).
struct Record {
    // Frame counted from 0 and column of the index list.
    std::int32_t frame = 0;
    std::int32_t column = 0;
    // Position in scene units.
    float position[3] = {0.f, 0.f, 0.f};
    // Unit quaternion x, y, z, w.
    float rotation[4] = {0.f, 0.f, 0.f, 1.f};
};

// The pose section of a file.
struct PoseSection {
    std::int32_t frames = 0;
    std::vector<std::int16_t> indices;
    // frames × indices.size() records, frame-major.
    std::vector<Record> records;
};

// Writes the frames first to last (inclusive) of the joints marked for export. Everything is
// checked before the first byte: std::runtime_error for duplicate indices and for indices
// outside 16 bits, std::out_of_range for frames outside the animation; "kv7 write failed"
// when the stream refuses the bytes.
void save(std::ostream& out, const Scene& scene, std::size_t first, std::size_t last);

// Reads the header and the pose section from the current position. std::runtime_error with
// the format's messages ("invalid format label({})", "invalid section count({}!=2)", "invalid
// frame count({})", "invalid joint count({})", "unexpected eof").
PoseSection read(std::istream& in);

// Bakes the pose section into the joints marked for import, as one undoable session "load kv7
// animation". Unmatched indices are reported to handler (may be null) as a warning. Every
// reading error leaves the scene untouched.
void load(std::istream& in, Scene& scene, common::IMessageHandler* handler);

// Bone name → id from a bones-id XML text; for a name listed twice the first id counts.
// common::ZvkException for malformed XML (nesting deeper than kMaxXmlDepth included) and
// missing elements or attributes; std::invalid_argument or std::out_of_range for an id that
// is no int.
std::map<std::string, int> readBonesId(std::string text);

// Gives every joint object whose name (without the part up to the first ':') is listed the
// kv7 index of that bone, in one undoable session "Load Bones id".
void loadBonesId(std::istream& in, Scene& scene);

// The first top-level node named by names, trying the names in order; null when none is.
template <class Document>
auto* getFirstNode(Document& document, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        for (auto* node = document.first_node(); node != nullptr; node = node->next_sibling()) {
            if (std::string_view(node->name(), node->name_size()) == name) return node;
        }
    }
    return decltype(document.first_node())(nullptr);
}

// Adds a Kv7Joint to object with new static data "Index" (index), "Imported" and "Exported"
// (both true).
void createKv7Joint(SceneModelEditor& editor, common::GenericId<model::ModelObject> object, int index);

}  // namespace domain::scene::kv7_loader
