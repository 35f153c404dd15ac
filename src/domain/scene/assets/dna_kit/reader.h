#pragma once

// The reader of "VDNA1" bytes: a stream over owned memory and the reader that checks it and
// answers the queries of the DNA asset and the rig.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "domain/scene/assets/dna_kit/definition.h"

namespace domain::scene::assets::dna_kit {

// Owned bytes read from a position that only moves forward by reads or by seek.
class MemoryStream {
public:
    explicit MemoryStream(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}

    // Copies up to size bytes from the position into destination; returns the count.
    std::size_t read(std::byte* destination, std::size_t size);
    std::uint64_t tell() const { return position_; }
    // Moves to position, clamped to the byte count.
    void seek(std::uint64_t position);
    std::uint64_t size() const { return bytes_.size(); }
    // Every byte held, whatever the position.
    std::span<const std::byte> bytes() const { return bytes_; }

private:
    std::vector<std::byte> bytes_;
    std::uint64_t position_ = 0;
};

// Reads a definition from a stream (which must outlive read()) and answers queries about it.
class Reader {
public:
    // A reader over stream; nothing is read yet.
    static Reader* create(MemoryStream* stream);
    static void destroy(Reader* reader);

    // Reads the rest of the stream; isOk() tells whether it held a valid "VDNA1" definition
    // (the definition is empty when not).
    void read();
    // Whether the last read succeeded.
    bool isOk() const { return ok_; }

    std::uint16_t getJointCount() const { return count(definition_.joints); }
    std::string_view getJointName(std::uint16_t i) const { return definition_.joints.at(i); }
    std::uint16_t getRawControlCount() const { return count(definition_.rawControls); }
    std::string_view getRawControlName(std::uint16_t i) const { return definition_.rawControls.at(i); }
    std::uint16_t getGUIControlCount() const { return count(definition_.guiControls); }
    std::string_view getGUIControlName(std::uint16_t i) const { return definition_.guiControls.at(i); }
    std::uint16_t getBlendShapeChannelCount() const { return count(definition_.blendShapes); }
    std::string_view getBlendShapeChannelName(std::uint16_t i) const { return definition_.blendShapes.at(i); }
    std::uint16_t getAnimatedMapCount() const { return count(definition_.animatedMaps); }
    std::string_view getAnimatedMapName(std::uint16_t i) const { return definition_.animatedMaps.at(i); }

    RotationUnit getRotationUnit() const { return definition_.rotationUnit; }
    RotationSequence getRotationSequence() const { return definition_.rotationSequence; }
    RotationSign getRotationSign() const { return definition_.rotationSign; }

    std::uint16_t getJointGroupCount() const { return count(definition_.jointGroups); }
    std::span<const std::uint16_t> getJointGroupOutputIndices(std::uint16_t g) const {
        return definition_.jointGroups.at(g).outputs;
    }
    std::span<const std::uint16_t> getJointGroupInputIndices(std::uint16_t g) const {
        return definition_.jointGroups.at(g).inputs;
    }
    std::span<const float> getJointGroupValues(std::uint16_t g) const { return definition_.jointGroups.at(g).values; }
    std::uint16_t getTwistCount() const { return count(definition_.twists); }
    std::span<const std::uint16_t> getTwistOutputJointIndices(std::uint16_t t) const {
        return definition_.twists.at(t);
    }
    std::uint16_t getSwingCount() const { return count(definition_.swings); }
    std::span<const std::uint16_t> getSwingOutputJointIndices(std::uint16_t s) const {
        return definition_.swings.at(s);
    }

    // The whole definition read.
    const Definition& definition() const { return definition_; }

private:
    explicit Reader(MemoryStream* stream) : stream_(stream) {}
    template <class C>
    static std::uint16_t count(const C& c) {
        return static_cast<std::uint16_t>(c.size());
    }

    MemoryStream* stream_;
    Definition definition_;
    bool ok_ = false;
};

}  // namespace domain::scene::assets::dna_kit
