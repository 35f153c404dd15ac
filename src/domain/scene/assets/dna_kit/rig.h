#pragma once

// The rig evaluator of a "VDNA1" definition: a read-only rig built once from a reader, and
// evaluation instances that hold the values of one evaluation.

#include <cstdint>
#include <span>
#include <vector>

#include "domain/scene/assets/dna_kit/definition.h"

namespace domain::scene::assets::dna_kit {

class Reader;
class RigInstance;

// How a rig is built: the calculation kind, what it loads, and the number of values of a
// joint's translation, rotation and scale (only 3 each is supported).
struct Configuration {
    std::uint8_t calculationType = 4;
    bool loadJoints = true;
    bool loadBlendShapes = true;
    bool loadAnimatedMaps = true;
    bool loadTwists = true;
    bool loadSwings = true;
    bool loadGuiToRaw = true;
    bool loadNeutralValues = true;
    std::uint8_t translationType = 3;
    std::uint8_t rotationType = 3;
    std::uint8_t scaleType = 3;
};

// A rig ready for evaluation; it copies what it needs, so it does not refer to its reader.
// Every operation is const or works on an instance: one rig serves many threads.
class Rig {
public:
    // The rig of a read reader; null when the reader is null, failed, or the configuration
    // asks for joint layouts other than 3 + 3 + 3.
    static Rig* create(const Reader* reader, const Configuration& configuration);
    static void destroy(Rig* rig);

    const Configuration& getConfiguration() const { return configuration_; }
    // joint_attribute_count values per joint, rotations in the definition's unit.
    std::span<const float> getNeutralJointValues() const { return definition_.neutralJointValues; }
    std::uint16_t getGUIControlCount() const { return static_cast<std::uint16_t>(definition_.guiControls.size()); }
    std::uint16_t getRawControlCount() const { return static_cast<std::uint16_t>(definition_.rawControls.size()); }

    // The instance's raw controls from its GUI controls (each raw control starts at 0).
    void mapGUIToRawControls(RigInstance* instance) const;
    // The instance's GUI controls from its raw controls, inverting each segment.
    void mapRawToGUIControls(RigInstance* instance) const;
    // The instance's joint, blend shape and animated map outputs from its raw controls.
    void calculate(RigInstance* instance) const;

private:
    friend class RigInstance;
    Rig(const Definition& definition, const Configuration& configuration)
        : definition_(definition), configuration_(configuration) {}

    Definition definition_;
    Configuration configuration_;
};

// The values of one evaluation of a rig. Instances and their buffers come from a pool of the
// creating thread, so an evaluation per frame allocates nothing once the pool is warm.
class RigInstance {
public:
    // A new instance with every value 0; null when rig is null. memory is unused (null).
    static RigInstance* create(const Rig* rig, void* memory = nullptr);
    // Returns the instance to the pool of the calling thread.
    static void destroy(RigInstance* instance);

    std::uint16_t getGUIControlCount() const { return static_cast<std::uint16_t>(gui_.size()); }
    std::span<float> getGUIControlValues() { return gui_; }
    std::span<float> getRawControlValues() { return raw_; }
    // Overwrites raw control index; an index past the raw controls is ignored.
    void setRawControl(std::uint16_t index, float value) {
        if (index < raw_.size()) raw_[index] = value;
    }
    std::span<const float> getJointOutputs() const { return joints_; }
    std::span<const float> getBlendShapeOutputs() const { return blendShapes_; }
    std::span<const float> getAnimatedMapOutputs() const { return animatedMaps_; }

private:
    friend class Rig;
    friend struct InstancePool;
    RigInstance() = default;
    void reset(const Rig& rig);

    std::vector<float> gui_, raw_, joints_, blendShapes_, animatedMaps_;
};

}  // namespace domain::scene::assets::dna_kit
