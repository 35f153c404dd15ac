#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/guid.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/dna_rig_impl.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

namespace {

using Eigen::Vector3f;

// An output port array that is neither empty nor as long as the DNA's list does not match
// the DNA: refused before anything is written.
void check_length(std::size_t port_size, std::size_t size, const char* port) {
    if (port_size != 0 && port_size != size) {
        throw std::runtime_error(
            fmt::format("DnaRig: output '{}' has {} elements, the DNA gives {}", port, port_size, size));
    }
}

template <class V>
void write_all(std::span<const output_t<V>> out, const std::vector<V>& values, const at& at_) {
    for (std::size_t i = 0; i < out.size(); ++i) at_(out[i]) = values[i];
}

// A DNA rig asset of the scene, evaluated each frame from GUI controls and driver joints.
struct DnaRig {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<std::string>, id), (std::span<input_t<float>>, controls),
                                 (std::span<input_t<math::Rotation>>, drivers));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (std::span<output_t<Vector3f>>, ps), (std::span<output_t<math::Rotation>>, rs),
                                 (std::span<output_t<Vector3f>>, ss), (std::span<output_t<float>>, bs),
                                 (std::span<output_t<float>>, am));
    };

    void operator()(const Input& input, const Output& output, const at& values, const Rig_context& context) const {
        if (!context.assets) return;
        const std::string& text = values(input.id);
        // An empty text names no asset: what a consumer of a removed id producer reads.
        if (text.empty()) return;
        const common::GenericId<assets::Asset> id(Guid::fromString(text));
        const auto* asset = dynamic_cast<const assets::DnaAsset*>(context.assets->find(id));
        if (!asset) return;
        thread_local std::vector<float> controls;
        thread_local std::vector<math::Rotation> drivers;
        controls.clear();
        drivers.clear();
        for (const auto& port : input.controls) controls.push_back(values(port));
        for (const auto& port : input.drivers) drivers.push_back(values(port));
        const DnaRigOutputs result = evaluateDnaRig(*asset, controls, drivers);
        check_length(output.ps.size(), result.translations.size(), "ps");
        check_length(output.rs.size(), result.rotations.size(), "rs");
        check_length(output.ss.size(), result.scales.size(), "ss");
        check_length(output.bs.size(), result.blendShapeWeights.size(), "bs");
        check_length(output.am.size(), result.animatedMaps.size(), "am");
        write_all<Vector3f>(output.ps, result.translations, values);
        write_all<math::Rotation>(output.rs, result.rotations, values);
        write_all<Vector3f>(output.ss, result.scales, values);
        write_all<float>(output.bs, result.blendShapeWeights, values);
        write_all<float>(output.am, result.animatedMaps, values);
    }
};

}  // namespace

void init_rig_nodes_dna_rig(Registry& map) {
    register_node<DnaRig, "DnaRig">(map);
}

}  // namespace domain::scene::rig_node::library
