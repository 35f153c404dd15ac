// DNA files ("VDNA1"): arbitrary bytes given to a DNA asset, which reads them and builds its
// drivers and rig. A DNA that is accepted must write and read back the same definition, and
// its rig must evaluate with neutral inputs; a refused one keeps exactly its bytes and
// nothing built. Documented failures: common::ZvkException ("Failed to read the DNA file",
// "No {name} in the DNA").

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/math/rotation.h"
#include "common/zvk_exception.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/dna_kit/definition.h"
#include "domain/scene/assets/dna_kit/reader.h"
#include "domain/scene/rig_node/library/dna_rig_impl.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kit = domain::scene::assets::dna_kit;
    logging::ScopedLogger::enabled = false;
    std::vector<std::byte> bytes(size);
    if (size > 0) std::memcpy(bytes.data(), data, size);
    // An asset that held a DNA before: whatever the new bytes do, a clone made earlier keeps
    // the old DNA whole.
    domain::scene::assets::DnaAsset asset;
    kit::Definition previous;
    previous.joints = {"j"};
    previous.rawControls = {"j.qx", "j.qy", "j.qz", "j.qw"};
    previous.neutralJointValues.assign(kit::joint_attribute_count, 0.f);
    asset.setDna(kit::write(previous));
    const auto earlier = asset.clone();
    const auto checkEarlier = [&] {
        const auto& old = dynamic_cast<const domain::scene::assets::DnaAsset&>(*earlier);
        if (!old.getRigLogic() || old.jointNames() != previous.joints || old.getDrivers().size() != 1) {
            vk_fuzz::finding("a clone lost its DNA when its source read other bytes");
        }
    };
    try {
        asset.setDna(bytes);
    } catch (const common::ZvkException&) {
        checkEarlier();
        const auto kept = asset.getDna();
        if (kept.size() != bytes.size() || !std::equal(kept.begin(), kept.end(), bytes.begin())) {
            vk_fuzz::finding("a refused DNA did not keep its bytes");
        }
        if (asset.getRigLogic() || asset.getDnaReader() || !asset.getDrivers().empty()) {
            vk_fuzz::finding("a refused DNA left something built");
        }
        return 0;
    }
    checkEarlier();
    const kit::Definition& definition = asset.getDnaReader()->definition();
    const std::vector<std::byte> written = kit::write(definition);
    kit::Definition again;
    if (!kit::parse(written.data(), written.size(), again) || !(again == definition)) {
        vk_fuzz::finding("an accepted DNA does not read back as written");
    }
    const std::vector<float> controls(definition.guiControls.size(), 0.f);
    const std::vector<math::Rotation> drivers(asset.getDrivers().size());
    const auto outputs = domain::scene::rig_node::library::evaluateDnaRig(asset, controls, drivers);
    if (outputs.translations.size() != definition.joints.size() ||
        outputs.blendShapeWeights.size() != definition.blendShapes.size() ||
        outputs.animatedMaps.size() != definition.animatedMaps.size()) {
        vk_fuzz::finding("the rig's outputs do not match the DNA's lists");
    }
    asset.undrivenJointNames();
    asset.rawToGuiControlValues({std::vector<float>(definition.rawControls.size(), 0.5f)});
    return 0;
}
