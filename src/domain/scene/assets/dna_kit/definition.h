#pragma once

// The project's DNA format "VDNA1": the five letters, then one JSON document holding a rig
// definition. Definition is its plain, editable form; Reader checks and serves it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace domain::scene::assets::dna_kit {

// Order in which the three Euler angles of a joint rotation apply (the first named first,
// about fixed axes).
enum class RotationSequence : std::uint16_t { XYZ = 0, XZY = 1, YXZ = 2, YZX = 3, ZXY = 4, ZYX = 5 };
// Whether the angles turn counter-clockwise (positive) or clockwise (negative) about their axes.
enum class RotationSign : std::uint16_t { Positive = 0, Negative = 1 };
// Unit of the rotation values: degrees (0) or radians (1).
enum class RotationUnit : std::uint16_t { Degrees = 0, Radians = 1 };

// Translation, rotation and scale values per joint, three each, in this order.
inline constexpr std::size_t joint_attribute_count = 9;

// One piece of the GUI-to-raw mapping: while GUI control `gui` lies in [from, to], raw
// control `raw` gains slope · value + cut.
struct Segment {
    std::uint16_t gui = 0;
    std::uint16_t raw = 0;
    float from = 0.f;
    float to = 0.f;
    float slope = 0.f;
    float cut = 0.f;

    friend bool operator==(const Segment&, const Segment&) = default;
};

// A linear map of raw controls onto outputs: output outputs[r] gains the value of row r
// (Σ_c values[r · inputs.size() + c] · raw[inputs[c]]) limited to [lo, hi].
struct LinearMap {
    std::vector<std::uint16_t> inputs;
    std::vector<std::uint16_t> outputs;
    // One row per output, one column per input, row after row.
    std::vector<float> values;
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();

    friend bool operator==(const LinearMap&, const LinearMap&) = default;
};

// A whole rig definition.
struct Definition {
    std::vector<std::string> joints;
    std::vector<std::string> rawControls;
    std::vector<std::string> guiControls;
    std::vector<std::string> blendShapes;
    std::vector<std::string> animatedMaps;
    RotationUnit rotationUnit = RotationUnit::Degrees;
    RotationSequence rotationSequence = RotationSequence::XYZ;
    RotationSign rotationSign = RotationSign::Positive;
    // joint_attribute_count values per joint, in joint order; rotations in rotationUnit.
    std::vector<float> neutralJointValues;
    std::vector<Segment> guiToRaw;
    // Outputs index joint attributes (joint · 9 + attribute).
    std::vector<LinearMap> jointGroups;
    std::vector<LinearMap> blendShapeGroups;
    std::vector<LinearMap> animatedMapGroups;
    // The joints each twist, and each swing, setup writes.
    std::vector<std::vector<std::uint16_t>> twists;
    std::vector<std::vector<std::uint16_t>> swings;

    friend bool operator==(const Definition&, const Definition&) = default;
};

// The bytes of definition in the "VDNA1" format (a definition whose counts and indices fit
// the format reads back equal).
std::vector<std::byte> write(const Definition& definition);

// Reads the definition the bytes hold into out; false, leaving out untouched, on
// other leading bytes, malformed JSON, a missing or mistyped member, a count past 16 bits,
// an index out of range, a value that is not finite or an unknown enumeration value.
bool parse(const std::byte* bytes, std::size_t size, Definition& out);

}  // namespace domain::scene::assets::dna_kit
