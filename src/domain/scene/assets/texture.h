#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// An embedded image: the bytes of an encoded image file (PNG or JPEG), not pixels.
class Texture : public Asset {
public:
    Texture() = default;
    ~Texture() override;

    // The encoded image file.
    std::vector<std::uint8_t> buffer;
    // The texture's name.
    std::string name;
    // The name of the material the texture came with.
    std::string material_name;
};

}  // namespace domain::scene::assets
