#pragma once

#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/entity3d/entity3d_id.h"
#include "domain/scene/entity3d/processor.h"
#include "domain/scene/layers/frames_interval.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {
class Scene;
namespace model {
struct Data;
}
namespace interpolation {
class Update;
}
namespace session {
class Session;
namespace tools {
class Data;
}
}  // namespace session
}  // namespace domain::scene

namespace domain::scene::session::entity_access {

class Editor;
class LayoutCache;

// The frame at which static processors are updated.
inline constexpr unsigned long noFrame = std::numeric_limits<unsigned long>::max();

using DataIdSet = std::unordered_set<common::GenericId<model::Data>>;
using EntitySet = std::unordered_set<Entity3d_id>;

// The state shared by the executions of one session: the processors that took part, with
// their initial tool data, and entities every change notification includes. Ends before
// the session does.
class ExecutionContext {
public:
    ExecutionContext(const Scene& scene, Session& session);
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;
    // Tells every registered processor that the context ends.
    ~ExecutionContext();

    const Scene& getScene() const { return scene_; }
    Session& getSession() const { return session_; }
    // Registers p on its first execution (attachContext, initial tool data to the session);
    // false when it was registered already.
    bool registerProcessor(const entity3d::Processor& p);
    // The context keeps the processor until it ends: a temporary would dangle.
    bool registerProcessor(entity3d::Processor&&) = delete;
    // Every registered processor restores its own state at frame.
    void discardState(unsigned long frame);
    // Entities that every action on change receives.
    void addPresetEntities(EntitySet ids);
    const EntitySet& getPresetEntities() const { return presetEntities_; }

private:
    const Scene& scene_;
    Session& session_;
    std::unordered_map<const entity3d::Processor*, std::vector<const tools::Data*>> registered_;
    EntitySet presetEntities_;
};

// A new context for executions in session (a movable holder).
std::unique_ptr<ExecutionContext> prepareExecutionContext(const Scene& scene, Session& session);

// What an update callable receives for one processor at one frame.
struct UpdateContext {
    UpdateContext(const Scene& scene, const interpolation::Update* update, const entity3d::Processor& processor,
                  model::Data_value_storage* frameStorage, EntitySet& changedEntities, DataIdSet& changedData,
                  unsigned long frame, layers::index::FramesInterval range, float strength,
                  LayoutCache* layouts = nullptr)
        : scene(scene),
          processor(processor),
          update(update),
          frameStorage(frameStorage),
          changedEntities(changedEntities),
          changedData(changedData),
          frame(frame),
          range(range),
          strength(strength),
          layouts(layouts) {}

    // An editor of this processor at this frame.
    Editor entityEditor() const;
    const entity3d::Processor& getProcessor() const { return processor; }
    unsigned long frameIndex() const { return frame; }
    // The weight of this update at this frame: the strength, shaped by the scene's interval
    // edit curve around the current frame.
    float frameFactor() const;

    const Scene& scene;
    const entity3d::Processor& processor;
    // The compiled rig update taken for writing; null without modifiers.
    const interpolation::Update* update;
    // The edited animation frame; null at noFrame, past the animation, or without modifiers.
    model::Data_value_storage* frameStorage;
    EntitySet& changedEntities;
    DataIdSet& changedData;
    unsigned long frame;
    // Smallest and largest frame of the execution.
    layers::index::FramesInterval range;
    // 1 / number of passes of this processor at this frame.
    float strength;
    // The layout of the scene's layers, shared by the frames of the execution; may be null.
    LayoutCache* layouts;
};

}  // namespace domain::scene::session::entity_access
