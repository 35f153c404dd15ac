#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/layers/indices_container.h"
#include "domain/scene/layers/names.h"
#include "domain/scene/session/entity_access/contexts.h"

namespace domain::scene::session::entity_access {

// Which callable runs for a frame: 0 the update alone, 1 the preview wrapper, 2 the wrapper.
enum class ActualizationType : int { Plain = 0, Preview = 1, Full = 2 };

using UpdateFn = entity3d::interfaces::UpdateFn;
using ActionOnChange = std::function<void(const Scene&, Session&, unsigned long, const EntitySet&)>;
using ActionBeforeChange = std::function<void(const Scene&, Session&, unsigned long)>;

// One entity-access operation: which processors update which frames, how, and what runs
// before and after each frame's change. Unset properties take their documented defaults.
struct Operation {
    // Frames to update; must be distinct (duplicates are dropped before running).
    std::vector<unsigned long> frames;
    std::optional<ExecutionPolicy> execution;
    // Passes per frame for cyclical processors; unset: one.
    std::function<unsigned long(unsigned long)> cycles;
    std::optional<RelaxationType> relaxation;
    UpdateFn update;
    ActionOnChange actionOnChange;
    ActionBeforeChange actionBeforeChange;
    std::vector<const entity3d::Processor*> processors;
    // Unset: Full for every frame.
    std::function<ActualizationType(unsigned long)> actualization;

    Operation& forFrames(const layers::index::FramesIndices& indices);
    Operation& forFrames(std::vector<unsigned long> list);
    Operation& withExecution(ExecutionPolicy policy);
    Operation& withCycles(unsigned long passes);
    Operation& withRelaxation(RelaxationType type);
    Operation& withUpdate(UpdateFn fn);
    Operation& withActionOnChange(ActionOnChange fn);
    Operation& withActionBeforeChange(ActionBeforeChange fn);
    Operation& updateFor(const entity3d::Processor& processor);
    Operation& updateFor(std::vector<const entity3d::Processor*> list);
};

// Frames saved before the first update of a strategy's activation touched them.
struct UpdateSnapshotType {
    std::unordered_map<unsigned long, model::Data_value_storage> savedFrames;
    // The frames of the latest execution.
    std::vector<unsigned long> frames;
};
struct NullSnapshotType {};
using Snapshot = std::variant<std::reference_wrapper<UpdateSnapshotType>, std::reference_wrapper<NullSnapshotType>>;

// Runs the operation in the context's open session: static processors once at noFrame,
// the others at every frame. common::ZvkException "No processors set" without processors.
void execute(ExecutionContext& context, const Operation& operation);
void execute(ExecutionContext& context, const Operation& operation, Snapshot snapshot);
// Whether every processor accepts the operation's frames.
bool confirmOperation(const Operation& operation);
bool confirmOperation(const std::vector<const entity3d::Processor*>& processors,
                      const layers::index::FramesIndices& frames);
// Whether storage still fits the scene's animated data.
bool validSnapshot(const Scene& scene, const model::Data_value_storage& storage);
// Sets keys (mode Key) or fixed intervals (mode Fixed) at frame on the layers holding the
// changed objects (a tool's inner object through its model-object counterpart); the layers
// are taken for writing only when one really changes.
void fixInterpolation(const Scene& scene, Session& session, unsigned long frame, const EntitySet& entities,
                      layers::FixInterpolation mode);
// fixInterpolation with the mode of the scene's interval (frame) action on change.
void fixIntervalInterpolation(const Scene& scene, Session& session, unsigned long frame, const EntitySet& entities);
void fixFrameInterpolation(const Scene& scene, Session& session, unsigned long frame, const EntitySet& entities);
// Grows the animation to an auto-key frame past its end (copies of the last frame).
void prepareToFixFrameInterpolation(const Scene& scene, Session& session, unsigned long frame);
// Nothing to prepare for interval edits.
void prepareToFixIntervalInterpolation(const Scene& scene, Session& session, unsigned long frame);

}  // namespace domain::scene::session::entity_access
