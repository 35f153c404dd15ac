#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "domain/scene/assets/asset.h"

namespace domain::scene::assets {

// An embedded image: the bytes of an encoded image file (PNG or JPEG), not pixels.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(std::vector<std::uint8_t> buffer, std::string name, std::string material_name)
        : buffer(std::move(buffer)), name(std::move(name)), material_name(std::move(material_name)) {}
    Texture(const Texture&) = default;
    ~Texture() override;

    // Same id, copies of the three fields.
    std::shared_ptr<Asset> clone() const override;

    // The encoded image file.
    std::vector<std::uint8_t> buffer;
    // The texture's name.
    std::string name;
    // The name of the material the texture came with.
    std::string material_name;
};

}  // namespace domain::scene::assets
