#pragma once

#include <cstddef>
#include <vector>

#include <boost/container/vector.hpp>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/relax.h"
#include "rig_engine/inter_graph.h"

namespace domain::scene::layers {
struct Layers;
}

namespace domain::scene::interpolation {

class Update;
struct Relax_settings;

// What one frame of the layout owes to the layers, the settings and the compiled rig graph
// alone, before any value is computed.
struct Frame_cache {
    // The cell of every layout layer at the frame, in layout layer order.
    std::vector<Cell> cells;
    // The active functions of the regular rig graph at the frame.
    std::vector<int> rig;
    // Per Animation data (by rank): no active function writes it, so interpolation does.
    boost::container::vector<bool> roots;
    // The relaxation structure of the frame.
    Relax_variant relax;
};

// One cache per frame of the layout's range, key frames marked as keys. settings are the
// static setting values. Throws interpolation_multi_write when two active functions write
// one Animation data at one frame; std::invalid_argument for a cycle with an empty pattern.
void generate_frame_cache(std::vector<Frame_cache>& caches, const std::vector<std::byte>& settings,
                          const layers::Layers& layers, const model::Topology& topology, const Update& update,
                          const Layout& layout, const Relax_settings& relax_settings);
// The same with every frame described as if it lay between keys.
void generate_quasi_frame_cache(std::vector<Frame_cache>& caches, const std::vector<std::byte>& settings,
                                const layers::Layers& layers, const model::Topology& topology, const Update& update,
                                const Layout& layout, const Relax_settings& relax_settings);
// Fills rig, roots and relax of caches whose cells are set.
void fill_frame_cache_range(std::vector<Frame_cache>& caches, const std::vector<std::byte>& settings,
                            const layers::Layers& layers, const model::Topology& topology, const Update& update,
                            const Layout& layout, const Relax_settings& relax_settings);

// The entries of edges, in order and each once, whose list in writes holds data.
std::vector<int> find_data_writers(int data, const std::vector<int>& edges, const rig_engine::adjacent<int>& writes);

}  // namespace domain::scene::interpolation
