#include "domain/scene/assets/dna_kit/rig.h"

#include <algorithm>
#include <memory>

#include "domain/scene/assets/dna_kit/reader.h"

namespace domain::scene::assets::dna_kit {

// Spare instances of one thread, buffers kept at their size.
struct InstancePool {
    std::vector<std::unique_ptr<RigInstance>> spare;

    static InstancePool& local() {
        thread_local InstancePool pool;
        return pool;
    }
    RigInstance* take() {
        if (spare.empty()) return new RigInstance();
        RigInstance* instance = spare.back().release();
        spare.pop_back();
        return instance;
    }
};

namespace {

void apply(const std::vector<LinearMap>& maps, std::span<const float> raw, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.f);
    for (const auto& map : maps) {
        const std::size_t n = map.inputs.size();
        for (std::size_t r = 0; r < map.outputs.size(); ++r) {
            float sum = 0.f;
            const float* row = map.values.data() + r * n;
            for (std::size_t c = 0; c < n; ++c) sum += row[c] * raw[map.inputs[c]];
            out[map.outputs[r]] += std::clamp(sum, map.lo, map.hi);
        }
    }
}

}  // namespace

Rig* Rig::create(const Reader* reader, const Configuration& configuration) {
    if (!reader || !reader->isOk()) return nullptr;
    if (configuration.translationType != 3 || configuration.rotationType != 3 || configuration.scaleType != 3) {
        return nullptr;
    }
    return new Rig(reader->definition(), configuration);
}

void Rig::destroy(Rig* rig) {
    delete rig;
}

void Rig::mapGUIToRawControls(RigInstance* instance) const {
    std::fill(instance->raw_.begin(), instance->raw_.end(), 0.f);
    for (const auto& s : definition_.guiToRaw) {
        const float v = instance->gui_[s.gui];
        if (s.from <= v && v <= s.to) instance->raw_[s.raw] += s.slope * v + s.cut;
    }
}

void Rig::mapRawToGUIControls(RigInstance* instance) const {
    std::fill(instance->gui_.begin(), instance->gui_.end(), 0.f);
    for (const auto& s : definition_.guiToRaw) {
        if (s.slope == 0.f) continue;
        const float v = (instance->raw_[s.raw] - s.cut) / s.slope;
        if (s.from <= v && v <= s.to) instance->gui_[s.gui] = v;
    }
}

void Rig::calculate(RigInstance* instance) const {
    apply(definition_.jointGroups, instance->raw_, instance->joints_);
    apply(definition_.blendShapeGroups, instance->raw_, instance->blendShapes_);
    apply(definition_.animatedMapGroups, instance->raw_, instance->animatedMaps_);
}

void RigInstance::reset(const Rig& rig) {
    const Definition& d = rig.definition_;
    gui_.assign(d.guiControls.size(), 0.f);
    raw_.assign(d.rawControls.size(), 0.f);
    joints_.assign(d.neutralJointValues.size(), 0.f);
    blendShapes_.assign(d.blendShapes.size(), 0.f);
    animatedMaps_.assign(d.animatedMaps.size(), 0.f);
}

RigInstance* RigInstance::create(const Rig* rig, void*) {
    if (!rig) return nullptr;
    RigInstance* instance = InstancePool::local().take();
    instance->reset(*rig);
    return instance;
}

void RigInstance::destroy(RigInstance* instance) {
    if (!instance) return;
    auto& pool = InstancePool::local();
    // A few spares cover nested and repeated evaluations; more would only hold memory.
    if (pool.spare.size() >= 8) {
        delete instance;
        return;
    }
    pool.spare.emplace_back(instance);
}

}  // namespace domain::scene::assets::dna_kit
