#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

namespace dna_kit {
class MemoryStream;
class Reader;
class Rig;
}  // namespace dna_kit

// A DNA rig: the bytes of a "VDNA1" file and what is built from them once, the reader, the
// rig and the table of joints whose rotations drive raw controls.
class DnaAsset : public Asset {
public:
    // A joint whose rotation, as a quaternion relative to its neutral rotation, drives four
    // raw controls.
    struct Driver {
        // Index in the DNA's joints (and in its neutral joint values).
        std::uint16_t jointIndex = 0;
        // Indices in the DNA's raw controls of the controls named after the joint with ".qx",
        // ".qy", ".qz" and ".qw".
        std::uint16_t qx = 0;
        std::uint16_t qy = 0;
        std::uint16_t qz = 0;
        std::uint16_t qw = 0;

        friend bool operator==(const Driver&, const Driver&) = default;
    };

    DnaAsset() = default;
    ~DnaAsset() override;

    // Reads dna and replaces the whole loaded state; stream, reader, drivers and rig are
    // built aside and stored together. On failure (common::ZvkException "Failed to read the
    // DNA file", or "No {name} in the DNA" for a ".qx" control without its joint or
    // controls) the asset keeps only the new bytes, with no reader, rig or drivers.
    void setDna(std::vector<std::byte> dna);
    // The bytes given to the last setDna, read or not; empty when none.
    std::span<const std::byte> getDna() const;

    // Name lists in DNA order; empty without a DNA.
    std::vector<std::string> jointNames() const;
    std::vector<std::string> rawControlNames() const;
    std::vector<std::string> guiControlNames() const;
    std::vector<std::string> blendShapeNames() const;
    std::vector<std::string> animatedMapNames() const;
    // The joints no joint group, twist or swing moves, in joint order.
    std::vector<std::string> undrivenJointNames() const;
    // The GUI control values of each frame of raw control values; common::ZvkException "No
    // DNA loaded", or "Expected {n} raw control values per frame" before any frame is converted.
    std::vector<std::vector<float>> rawToGuiControlValues(
        const std::vector<std::vector<float>>& rawValuesPerFrame) const;

    // Driven joints, in raw control order of their ".qx" controls.
    const std::vector<Driver>& getDrivers() const noexcept { return drivers_; }
    // The rig, or null without a DNA.
    const dna_kit::Rig* getRigLogic() const noexcept { return rigLogic_.get(); }
    // The reader, or null without a DNA.
    const dna_kit::Reader* getDnaReader() const noexcept { return dnaReader_.get(); }

    // A new asset with the same id sharing stream, reader and rig, with its own drivers.
    std::shared_ptr<Asset> clone() const override;

private:
    std::shared_ptr<dna_kit::MemoryStream> dnaStream_;
    std::shared_ptr<dna_kit::Reader> dnaReader_;
    std::shared_ptr<dna_kit::Rig> rigLogic_;
    std::vector<Driver> drivers_;
};

}  // namespace domain::scene::assets
