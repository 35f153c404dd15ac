#include "domain/scene/session/recalculation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/cycle_offset.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/rig_node/rig_context.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/session/roots.h"
#include "domain/scene/session/session_internal.h"

namespace domain::scene::session {

namespace {

// One recalculation: what it works on and which of its inputs changed.
struct Recalc {
    const detail::Init& init;
    bool topology = false;
    bool layers = false;
    bool settings = false;
    bool statics = false;
    const Roots* roots = nullptr;
    detail::Cache* cache = nullptr;
    const StepLog& log;
    const layers::index::FramesInterval& rootsInterval;

    // Cancel, undo and redo put the snapshotted roots back; a finish keeps them.
    bool restore() const { return roots != nullptr && cache == nullptr; }
};

// One step of the pipeline. The trigger tells whether the step is due; prepare, when
// given, runs once it is, before the step is logged, and may hand the step over (false).
struct Step {
    std::string_view name;
    bool (*trigger)(Recalc&);
    void (*run)(Recalc&);
    bool (*prepare)(Recalc&) = nullptr;
    // The step's log line carries the roots interval.
    bool logsRootsInterval = false;
    // Once due, the animation counts as interpolated (by the interpolator or the additive
    // layers).
    bool interpolates = false;
};

// Cancel, undo and redo put back a tree that a finished recalculation normalised; normalising
// it again is not a no-op (the cycles copy sections that the consecutive-key rule has changed
// since) and would change the restored keys.
bool layersEdited(Recalc& r) {
    return r.layers && r.cache != nullptr;
}

void normalizeAndCheckLayers(Recalc& r) {
    const auto& init = r.init;
    auto& manager = *init.additiveLayersManager;
    manager.beforeNormalizeSections();
    layers::Editor(*init.layers).normalizeSections(*init.topology);
    // A new scene has the default folder tree; a tree left without any folder (cleared, or
    // layers set up by hand) gets the checks of its own content.
    if (init.layers->folders.empty()) {
        layers::special::invariant_of_layers(*init.layers, *init.topology);
    } else {
        layers::special::invariant(*init.layers, *init.topology);
    }
}

// With roots and a topology change the next step resizes by both.
bool layersTakenWithoutTopologyRoots(Recalc& r) {
    return r.layers && !(r.roots != nullptr && r.topology);
}

void resizeAnimationByLayers(Recalc& r) {
    const auto& init = r.init;
    auto& manager = *init.additiveLayersManager;
    if (!manager.tryResizeAnimationByLayers()) {
        layers::special::fit_animation_size_by_layers(*init.layers, *init.animation);
    }
}

bool topologyTakenWithRoots(Recalc& r) {
    return r.topology && r.roots != nullptr;
}

void resizeAnimationByLayersAndTopology(Recalc& r) {
    const auto& init = r.init;
    auto& animation = *init.animation;
    // Cycles count: a cycle may reach past the last key. A scene without keys keeps its one
    // frame, as the interpolator's layout does.
    const auto count = std::max<std::uint64_t>(layers::Viewer(*init.layers).framesCountWithCycles(),
                                               layers::special::frames_count(*init.layers));
    if (animation.size() > count) {
        animation.erase(animation.begin() + static_cast<std::ptrdiff_t>(count), animation.end());
    }
    animation.resize(count);
    for (auto& frame : animation) {
        model::shape_storage(*init.topology, model::Data::Mode::Animation, frame);
    }
}

// A session regenerates the update only when the topology changed since the last
// generation and nobody took the update to edit it; cancel, undo and redo always do.
bool topologyChangedSinceUpdate(Recalc& r) {
    if (!r.topology) {
        return false;
    }
    auto* cache = r.cache;
    if (cache != nullptr) {
        const auto* changes = cache->topologyChanges.get();
        if (cache->updateTaken || changes == nullptr || changes->registrator.changes_count == cache->lastChangesCount) {
            return false;
        }
        cache->lastChangesCount = changes->registrator.changes_count;
    }
    return true;
}

void generateUpdate(Recalc& r) {
    const auto& init = r.init;
    auto& scene = *init.scene;
    *init.update = interpolation::generate_update(*init.topology, rig_node::Rig_context{&scene.getAssetsManager()});
}

bool topologyTaken(Recalc& r) {
    return r.topology;
}

void recalcDataClusters(Recalc& r) {
    const auto& init = r.init;
    *init.dataClusters = interpolation::makeDataClustersContainer(*init.topology);
}

void recalcCyclesOffsets(Recalc& r) {
    const auto& init = r.init;
    for (auto& [id, layer] : init.layers->layers.layerById) {
        for (auto& cycle : layer.cycles) {
            if (cycle.offset) {
                layers::createCycleOffset(*init.topology, *init.statics, layer, cycle);
            }
        }
    }
}

bool layersSettingsOrTopologyTaken(Recalc& r) {
    return r.layers || r.settings || r.topology;
}

void reloadInterpolator(Recalc& r) {
    const auto& init = r.init;
    auto& scene = *init.scene;
    auto& manager = *init.additiveLayersManager;
    if (!manager.reloadInterpolator()) {
        init.interpolator->reload(*init.settings, *init.layers, *init.update, *init.topology, **init.dataClusters,
                                  scene.relaxSettings, true);
    }
}

bool layersOrTopologyTaken(Recalc& r) {
    return r.layers || r.topology;
}

// Velocities are keyed by Animation rank, which a topology change shifts. Only layers
// held for writing may change: others have no snapshot an undo could restore.
void recalcVelocities(Recalc& r) {
    const auto& init = r.init;
    const bool layers = r.layers;
    *init.velocities = layers ? layers::special::make_velocities_for_interpolator(*init.layers, *init.topology)
                              : layers::special::collect_velocities_for_interpolator(*init.layers, *init.topology);
}

bool staticsTaken(Recalc& r) {
    return r.statics;
}

void setInterpolatorAsModified(Recalc& r) {
    r.init.interpolator->setModified();
}

bool restoring(Recalc& r) {
    return r.restore();
}

void restoreRootsStep(Recalc& r) {
    const auto& init = r.init;
    restoreRoots(*r.roots, *init.animation, *init.topology, *init.interpolator, r.rootsInterval);
}

bool anythingChanged(Recalc& r) {
    const bool changed = r.topology || r.layers || r.settings || r.statics;
    return r.restore() || changed || (r.cache != nullptr && r.cache->animationTaken);
}

// Listeners hear of the interpolation first; the additive layers may then interpolate
// themselves.
bool beforeInterpolate(Recalc& r) {
    const auto& init = r.init;
    init.scene->sendSignal(events::BeforeInterpolation{r.topology, r.layers});
    const bool others = r.layers || r.settings || r.statics || (r.cache != nullptr && r.cache->updateTaken);
    return !init.additiveLayersManager->makeRecalcs(r.topology, others);
}

void interpolate(Recalc& r) {
    const auto& init = r.init;
    auto& scene = *init.scene;
    init.interpolator->interpolate(*init.topology, *init.update, *init.settings, *init.layers, *init.velocities,
                                   *init.statics, *init.animation, scene.epsilon, scene.relaxSettings,
                                   scene.interpolateLevel);
    init.additiveLayersManager->onInterpolated();
}

// The steps in the order they run; each sees the results of the steps before it.
constexpr std::array<Step, 11> pipeline{{
    {"normalizeAndCheckLayers", layersEdited, normalizeAndCheckLayers},
    {"resizeAnimationByLayers", layersTakenWithoutTopologyRoots, resizeAnimationByLayers},
    {"resizeAnimationByLayersAndTopology", topologyTakenWithRoots, resizeAnimationByLayersAndTopology},
    {"generateUpdate", topologyChangedSinceUpdate, generateUpdate},
    {"recalcDataClusters", topologyTaken, recalcDataClusters},
    {"recalcCyclesOffsets", topologyTaken, recalcCyclesOffsets},
    {"reloadInterpolator", layersSettingsOrTopologyTaken, reloadInterpolator},
    {"recalcVelocities", layersOrTopologyTaken, recalcVelocities},
    {"setInterpolatorAsModified", staticsTaken, setInterpolatorAsModified},
    {"restoreRoots", restoring, restoreRootsStep, nullptr, true},
    {"interpolate", anythingChanged, interpolate, beforeInterpolate, false, true},
}};

}  // namespace

bool makeRecalcs(const detail::Init& init, bool topology, bool layers, bool settings, bool statics, const Roots* roots,
                 detail::Cache* cache, const StepLog& log, const layers::index::FramesInterval& rootsInterval) {
    Recalc recalc{init, topology, layers, settings, statics, roots, cache, log, rootsInterval};
    bool interpolated = false;
    for (const auto& step : pipeline) {
        if (!step.trigger(recalc)) {
            continue;
        }
        interpolated = interpolated || step.interpolates;
        if (step.prepare != nullptr && !step.prepare(recalc)) {
            continue;
        }
        if (step.logsRootsInterval) {
            session::log(log, step.name, rootsInterval);
        } else {
            sendStep(log, step.name);
        }
        step.run(recalc);
    }
    return interpolated;
}

std::vector<std::string_view> recalculationSteps() {
    std::vector<std::string_view> names;
    for (const auto& step : pipeline) {
        names.push_back(step.name);
    }
    return names;
}

}  // namespace domain::scene::session
