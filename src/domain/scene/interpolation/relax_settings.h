#pragma once

namespace domain::scene::interpolation {

// Settings of the relaxation between keys.
struct Relax_settings {
    int relaxChainIterations = 100;
    bool legacyRelaxation = false;
};

}  // namespace domain::scene::interpolation
