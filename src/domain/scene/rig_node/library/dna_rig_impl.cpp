#include "domain/scene/rig_node/library/dna_rig_impl.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/dna_kit/euler.h"
#include "domain/scene/assets/dna_kit/reader.h"
#include "domain/scene/assets/dna_kit/rig.h"

namespace domain::scene::rig_node::library {

namespace {

using namespace assets::dna_kit;

constexpr float degree = 0.017453292f;

}  // namespace

DnaRigOutputs evaluateDnaRig(const assets::DnaAsset& asset, std::span<const float> controls,
                             std::span<const math::Rotation> drivers) {
    DnaRigOutputs result;
    const Rig* rig = asset.getRigLogic();
    const Reader* reader = asset.getDnaReader();
    if (!rig || !reader) return result;
    const std::unique_ptr<RigInstance, void (*)(RigInstance*)> instance(RigInstance::create(rig, nullptr),
                                                                        &RigInstance::destroy);
    if (!instance) return result;

    const std::size_t gui_count = instance->getGUIControlCount();
    if (controls.size() != gui_count) {
        throw std::runtime_error(
            fmt::format("DnaRig: {} control values given, the DNA has {} GUI controls", controls.size(), gui_count));
    }
    const auto& table = asset.getDrivers();
    if (drivers.size() != table.size()) {
        throw std::runtime_error(
            fmt::format("DnaRig: {} driver rotations given, the DNA has {} drivers", drivers.size(), table.size()));
    }

    const std::span<const float> neutral = rig->getNeutralJointValues();
    const Configuration& configuration = rig->getConfiguration();
    const std::size_t t = configuration.translationType;
    const std::size_t r = configuration.rotationType;
    const std::size_t s = configuration.scaleType;
    const std::size_t k = t + r + s;
    const float f = reader->getRotationUnit() == RotationUnit::Degrees ? degree : 1.f;
    const RotationSequence sequence = reader->getRotationSequence();
    const RotationSign sign = reader->getRotationSign();
    const auto quaternion = [&](const float* v) {
        return euler2quat(Eigen::Vector3f(v[0] * f, v[1] * f, v[2] * f), sequence, sign);
    };

    const std::span<float> gui = instance->getGUIControlValues();
    std::copy(controls.begin(), controls.end(), gui.begin());
    rig->mapGUIToRawControls(instance.get());

    for (std::size_t d = 0; d < table.size(); ++d) {
        const auto& driver = table[d];
        const Eigen::Quaternionf qn = quaternion(neutral.data() + driver.jointIndex * k + t);
        const Eigen::Quaternionf qi = drivers[d].toQuaternion();
        const Eigen::Quaternionf q = qn.conjugate() * qi;
        instance->setRawControl(driver.qx, q.x());
        instance->setRawControl(driver.qy, q.y());
        instance->setRawControl(driver.qz, q.z());
        instance->setRawControl(driver.qw, q.w());
    }

    rig->calculate(instance.get());
    const std::span<const float> out = instance->getJointOutputs();
    const std::size_t joints = k == 0 ? 0 : neutral.size() / k;
    result.translations.reserve(joints);
    result.rotations.reserve(joints);
    result.scales.reserve(joints);
    for (std::size_t j = 0; j < joints; ++j) {
        const float* n = neutral.data() + j * k;
        const float* o = out.data() + j * k;
        result.translations.emplace_back(n[0] + o[0], n[1] + o[1], n[2] + o[2]);
        result.rotations.emplace_back(quaternion(n + t) * quaternion(o + t));
        result.scales.emplace_back(n[t + r] + o[t + r], n[t + r + 1] + o[t + r + 1], n[t + r + 2] + o[t + r + 2]);
    }
    const auto blend = instance->getBlendShapeOutputs();
    result.blendShapeWeights.reserve(blend.size());
    for (float w : blend) result.blendShapeWeights.push_back(w * 100.f);
    const auto maps = instance->getAnimatedMapOutputs();
    result.animatedMaps.assign(maps.begin(), maps.end());
    return result;
}

}  // namespace domain::scene::rig_node::library
