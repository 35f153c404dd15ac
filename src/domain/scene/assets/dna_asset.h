#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// The bytes of one DNA rig description. The bytes are kept as given, so a scene
// saved without a DNA reader at hand loses nothing.
class DnaAsset : public Asset {
public:
    DnaAsset() = default;
    ~DnaAsset() override;

    // Stores the DNA file's bytes.
    void setDna(std::vector<std::uint8_t> bytes);
    // The stored bytes, empty when none were set.
    const std::vector<std::uint8_t>& dna() const noexcept { return m_bytes; }
    // The GUI control names in DNA index order; empty while no DNA reader has loaded the bytes.
    std::vector<std::string> guiControlNames() const;

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace domain::scene::assets
