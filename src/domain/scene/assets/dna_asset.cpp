#include "domain/scene/assets/dna_asset.h"

#include <string_view>

#include "common/zvk_exception.h"
#include "domain/scene/assets/dna_kit/reader.h"
#include "domain/scene/assets/dna_kit/rig.h"

namespace domain::scene::assets {

namespace {

using dna_kit::Reader;

template <class Count, class Name>
std::vector<std::string> getNames(const Reader* reader, Count count, Name name) {
    std::vector<std::string> names;
    if (!reader) return names;
    const std::uint16_t n = (reader->*count)();
    names.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) names.emplace_back((reader->*name)(i));
    return names;
}

std::uint16_t indexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<std::uint16_t>(i);
    }
    throw common::ZvkException("No " + name + " in the DNA");
}

std::vector<DnaAsset::Driver> buildDrivers(const Reader* reader) {
    const auto joints = getNames(reader, &Reader::getJointCount, &Reader::getJointName);
    const auto raw = getNames(reader, &Reader::getRawControlCount, &Reader::getRawControlName);
    std::vector<DnaAsset::Driver> drivers;
    for (const auto& name : raw) {
        if (name.size() < 3 || std::string_view(name).substr(name.size() - 3) != ".qx") continue;
        const std::string base = name.substr(0, name.size() - 3);
        drivers.push_back({indexOf(joints, base), indexOf(raw, base + ".qx"), indexOf(raw, base + ".qy"),
                           indexOf(raw, base + ".qz"), indexOf(raw, base + ".qw")});
    }
    return drivers;
}

// The rig as the asset builds it: every part loaded, three values per transform part.
dna_kit::Configuration rigConfiguration() {
    return dna_kit::Configuration{};
}

}  // namespace

void DnaAsset::setDna(std::vector<std::byte> dna) {
    auto stream = std::make_shared<dna_kit::MemoryStream>(std::move(dna));
    // Bytes our layer cannot read stay the asset's (a save writes them back), with nothing
    // built from them.
    const auto keepOnlyBytes = [&] {
        rigLogic_.reset();
        dnaReader_.reset();
        drivers_.clear();
        dnaStream_ = stream;
    };
    std::shared_ptr<Reader> reader(Reader::create(stream.get()), &Reader::destroy);
    if (reader) reader->read();
    if (!reader || !reader->isOk()) {
        keepOnlyBytes();
        throw common::ZvkException("Failed to read the DNA file");
    }
    std::vector<Driver> drivers;
    try {
        drivers = buildDrivers(reader.get());
    } catch (const common::ZvkException&) {
        keepOnlyBytes();
        throw;
    }
    std::shared_ptr<dna_kit::Rig> rig(dna_kit::Rig::create(reader.get(), rigConfiguration()), &dna_kit::Rig::destroy);
    // Nothing below throws: the loaded state is replaced all at once.
    rigLogic_ = std::move(rig);
    dnaReader_ = std::move(reader);
    dnaStream_ = std::move(stream);
    drivers_ = std::move(drivers);
}

std::span<const std::byte> DnaAsset::getDna() const {
    return dnaStream_ ? dnaStream_->bytes() : std::span<const std::byte>();
}

std::vector<std::string> DnaAsset::jointNames() const {
    return getNames(dnaReader_.get(), &Reader::getJointCount, &Reader::getJointName);
}
std::vector<std::string> DnaAsset::rawControlNames() const {
    return getNames(dnaReader_.get(), &Reader::getRawControlCount, &Reader::getRawControlName);
}
std::vector<std::string> DnaAsset::guiControlNames() const {
    return getNames(dnaReader_.get(), &Reader::getGUIControlCount, &Reader::getGUIControlName);
}
std::vector<std::string> DnaAsset::blendShapeNames() const {
    return getNames(dnaReader_.get(), &Reader::getBlendShapeChannelCount, &Reader::getBlendShapeChannelName);
}
std::vector<std::string> DnaAsset::animatedMapNames() const {
    return getNames(dnaReader_.get(), &Reader::getAnimatedMapCount, &Reader::getAnimatedMapName);
}

std::vector<std::string> DnaAsset::undrivenJointNames() const {
    const Reader* reader = dnaReader_.get();
    if (!reader) return {};
    std::vector<bool> driven(reader->getJointCount(), false);
    const auto mark = [&](std::size_t joint) {
        if (joint < driven.size()) driven[joint] = true;
    };
    for (std::uint16_t g = 0; g < reader->getJointGroupCount(); ++g) {
        const auto outputs = reader->getJointGroupOutputIndices(g);
        const std::size_t n = reader->getJointGroupInputIndices(g).size();
        const auto values = reader->getJointGroupValues(g);
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            for (std::size_t c = k * n; c < k * n + n && c < values.size(); ++c) {
                if (values[c] != 0.f) {
                    mark(outputs[k] / dna_kit::joint_attribute_count);
                    break;
                }
            }
        }
    }
    for (std::uint16_t t = 0; t < reader->getTwistCount(); ++t) {
        for (auto joint : reader->getTwistOutputJointIndices(t)) mark(joint);
    }
    for (std::uint16_t s = 0; s < reader->getSwingCount(); ++s) {
        for (auto joint : reader->getSwingOutputJointIndices(s)) mark(joint);
    }
    std::vector<std::string> names;
    for (std::uint16_t j = 0; j < driven.size(); ++j) {
        if (!driven[j]) names.emplace_back(reader->getJointName(j));
    }
    return names;
}

std::vector<std::vector<float>> DnaAsset::rawToGuiControlValues(
    const std::vector<std::vector<float>>& rawValuesPerFrame) const {
    if (!rigLogic_) throw common::ZvkException("No DNA loaded");
    std::unique_ptr<dna_kit::RigInstance, void (*)(dna_kit::RigInstance*)> instance(
        dna_kit::RigInstance::create(rigLogic_.get()), &dna_kit::RigInstance::destroy);
    if (!instance) throw common::ZvkException("Failed to create a RigInstance");
    const auto raw = instance->getRawControlValues();
    for (const auto& frame : rawValuesPerFrame) {
        if (frame.size() != raw.size()) {
            throw common::ZvkException("Expected " + std::to_string(raw.size()) + " raw control values per frame");
        }
    }
    std::vector<std::vector<float>> result;
    result.reserve(rawValuesPerFrame.size());
    for (const auto& frame : rawValuesPerFrame) {
        std::copy(frame.begin(), frame.end(), raw.begin());
        rigLogic_->mapRawToGUIControls(instance.get());
        const auto gui = instance->getGUIControlValues();
        result.emplace_back(gui.begin(), gui.end());
    }
    return result;
}

std::shared_ptr<Asset> DnaAsset::clone() const {
    auto copy = std::make_shared<DnaAsset>(*this);
    return copy;
}

}  // namespace domain::scene::assets
