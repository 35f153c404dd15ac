#pragma once

#include <cstddef>
#include <vector>

#include "domain/scene/interpolation/layout.h"

namespace domain::scene::layers {
struct Layers;
}

namespace domain::scene::interpolation {

// The setting values of one frame being evaluated.
struct Setting_storage {
    int frame = 0;
    // Read for dynamic settings.
    const layers::Layers* layers = nullptr;
    // One byte per static setting, by type rank.
    const std::vector<std::byte>* static_values = nullptr;
    // One byte per temporary setting, by type rank; written by the setting functions.
    std::vector<std::byte>* temporary_values = nullptr;
    // The cell of every layout layer at the frame.
    const std::vector<Cell>* cut = nullptr;
};

}  // namespace domain::scene::interpolation
