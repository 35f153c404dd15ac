#include "domain/scene/session/entity_access/execute.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include <boost/container/small_vector.hpp>
#include <tbb/parallel_for_each.h>

#include "common/zvk_exception.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/entity_access/layout_cache.h"
#include "domain/scene/session/session.h"

namespace domain::scene::session::entity_access {

using entity3d::Processor;
using entity3d::interfaces::Executable;

Operation& Operation::forFrames(const layers::index::FramesIndices& indices) {
    frames.assign(indices.begin(), indices.end());
    return *this;
}
Operation& Operation::forFrames(std::vector<unsigned long> list) {
    frames = std::move(list);
    return *this;
}
Operation& Operation::withExecution(ExecutionPolicy policy) {
    execution = policy;
    return *this;
}
Operation& Operation::withCycles(unsigned long passes) {
    cycles = [passes](unsigned long) { return passes; };
    return *this;
}
Operation& Operation::withRelaxation(RelaxationType type) {
    relaxation = type;
    return *this;
}
Operation& Operation::withUpdate(UpdateFn fn) {
    update = std::move(fn);
    return *this;
}
Operation& Operation::withActionOnChange(ActionOnChange fn) {
    actionOnChange = std::move(fn);
    return *this;
}
Operation& Operation::withActionBeforeChange(ActionBeforeChange fn) {
    actionBeforeChange = std::move(fn);
    return *this;
}
Operation& Operation::updateFor(const Processor& processor) {
    processors = {&processor};
    return *this;
}
Operation& Operation::updateFor(std::vector<const Processor*> list) {
    processors = std::move(list);
    return *this;
}

namespace {

template <class Id, class R>
R ask(const Processor& p, R fallback) {
    const auto* e = p.findInterface<Executable>();
    return e && e->isDef<Id>() ? e->get<Id>()() : fallback;
}

bool isStatic(const Processor* p) {
    return ask<Executable::isStatic>(*p, entity3d::interfaces::defaults::isStatic());
}

template <class T>
using Small = boost::container::small_vector<T, 4>;

void executeImpl(ExecutionContext& context, const Operation& operation, Snapshot snapshot) {
    // The same frame twice would edit one frame storage from two indices, concurrently in a
    // parallel run: keep each frame once, in its first place.
    std::vector<unsigned long> frames;
    {
        std::unordered_set<unsigned long> seen;
        for (unsigned long f : operation.frames) {
            if (seen.insert(f).second) frames.push_back(f);
        }
    }
    if (frames.empty()) return;
    const auto& processors = operation.processors;
    for (const Processor* p : processors) context.registerProcessor(*p);
    auto* updateSnapshot = std::get_if<std::reference_wrapper<UpdateSnapshotType>>(&snapshot);
    if (updateSnapshot) updateSnapshot->get().frames = frames;

    const std::size_t n = frames.size();
    std::vector<EntitySet> changedEntities(n);
    std::vector<DataIdSet> changedData(n);

    const RelaxationType relaxation = operation.relaxation.value_or(RelaxationType{});
    const UpdateFn noUpdate = [](UpdateContext&) {};
    const UpdateFn& u = operation.update ? operation.update : noUpdate;
    std::vector<std::unordered_map<ActualizationType, std::shared_ptr<const UpdateFn>>> tables;
    for (const Processor* p : processors) {
        const auto* e = p->findInterface<Executable>();
        auto wrapped = [&](bool preview) -> UpdateFn {
            if (e && preview && e->isDef<Executable::wrapPreviewUpdate>()) {
                return e->get<Executable::wrapPreviewUpdate>()(u, relaxation);
            }
            if (e && e->isDef<Executable::wrapUpdate>()) return e->get<Executable::wrapUpdate>()(u, relaxation);
            return u;
        };
        tables.push_back({{ActualizationType::Plain, std::make_shared<const UpdateFn>(u)},
                          {ActualizationType::Preview, std::make_shared<const UpdateFn>(wrapped(true))},
                          {ActualizationType::Full, std::make_shared<const UpdateFn>(wrapped(false))}});
    }
    std::vector<Small<const UpdateFn*>> updaters(n);
    std::vector<Small<unsigned long>> passes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto actualization =
            operation.actualization ? operation.actualization(frames[i]) : ActualizationType::Full;
        for (std::size_t k = 0; k < processors.size(); ++k) {
            updaters[i].push_back(tables[k].at(actualization).get());
            const bool cyclical = operation.cycles && ask<Executable::isCyclical>(
                                                          *processors[k], entity3d::interfaces::defaults::isCyclical());
            passes[i].push_back(cyclical ? operation.cycles(frames[i]) : 1);
        }
    }

    Session& session = context.getSession();
    model::Animation_frames* animation = nullptr;
    const interpolation::Update* update = nullptr;
    const bool modifier = std::any_of(processors.begin(), processors.end(), [](const Processor* p) {
        return ask<Executable::isModifier>(*p, entity3d::interfaces::defaults::isModifier());
    });
    if (modifier) {
        session.setRootsFramesInterval({frames.front(), frames.back()});
        animation = &session.takeAnimation(false);
        update = &session.takeUpdate();
    }
    const Scene& scene = context.getScene();
    if (updateSnapshot && animation) {
        auto& saved = updateSnapshot->get().savedFrames;
        for (unsigned long f : frames) {
            if (f >= animation->size()) continue;
            auto& entry = saved[f];
            if (!validSnapshot(scene, entry)) entry = (*animation)[f];
        }
    }
    const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
    const layers::index::FramesInterval range{*low, *high};

    ExecutionPolicy policy = ExecutionPolicy::Sequential;
    if (n >= 2 && operation.execution) {
        policy = *operation.execution;
        for (const Processor* p : processors) {
            if (ask<Executable::executionPolicy>(*p, ExecutionPolicy::Sequential) != policy) {
                policy = ExecutionPolicy::Sequential;
                break;
            }
        }
    }

    if (operation.actionBeforeChange) {
        for (unsigned long f : frames) operation.actionBeforeChange(scene, session, f);
    }
    const layers::index::FramesIndices indices(frames.begin(), frames.end());
    for (const Processor* p : processors) {
        if (const auto* e = p->findInterface<Executable>()) e->callIfDef<Executable::prepareUpdate>(indices);
    }

    // Frames run in parallel cannot edit the layers or the topology (they would race), so one
    // layout of the layers serves them all; a sequential update may edit them between frames.
    LayoutCache layouts;
    LayoutCache* const shared = policy == ExecutionPolicy::Parallel ? &layouts : nullptr;
    const auto body = [&](std::size_t i) {
        model::Data_value_storage* storage =
            animation && frames[i] < animation->size() ? &(*animation)[frames[i]] : nullptr;
        for (std::size_t k = 0; k < processors.size(); ++k) {
            UpdateContext updateContext(scene, update, *processors[k], storage, changedEntities[i], changedData[i],
                                        frames[i], range, 1.0f / static_cast<float>(passes[i][k]), shared);
            for (unsigned long pass = 0; pass < passes[i][k]; ++pass) (*updaters[i][k])(updateContext);
        }
    };
    if (policy == ExecutionPolicy::Parallel) {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        tbb::parallel_for_each(order.begin(), order.end(), body);
    } else {
        for (std::size_t i = 0; i < n; ++i) body(i);
    }

    if (operation.actionOnChange) {
        for (std::size_t i = 0; i < n; ++i) {
            EntitySet entities = changedEntities[i];
            entities.insert(context.getPresetEntities().begin(), context.getPresetEntities().end());
            operation.actionOnChange(scene, session, frames[i], entities);
        }
    }
}

}  // namespace

void execute(ExecutionContext& context, const Operation& operation) {
    NullSnapshotType none;
    execute(context, operation, std::ref(none));
}

void execute(ExecutionContext& context, const Operation& operation, Snapshot snapshot) {
    if (operation.processors.empty()) throw common::ZvkException("No processors set");
    std::vector<const Processor*> list = operation.processors;
    const auto regular = std::stable_partition(list.begin(), list.end(), isStatic);
    if (regular == list.begin()) {
        executeImpl(context, operation, snapshot);
        return;
    }
    Operation statics = operation;
    statics.processors.assign(list.begin(), regular);
    statics.frames = {noFrame};
    statics.cycles = nullptr;
    statics.actionOnChange = nullptr;
    statics.actionBeforeChange = nullptr;
    executeImpl(context, statics, snapshot);
    if (regular != list.end()) {
        Operation rest = operation;
        rest.processors.assign(regular, list.end());
        executeImpl(context, rest, snapshot);
    }
}

bool confirmOperation(const Operation& operation) {
    if (operation.processors.empty()) throw common::ZvkException("No processors set");
    return confirmOperation(operation.processors,
                            layers::index::FramesIndices(operation.frames.begin(), operation.frames.end()));
}

bool confirmOperation(const std::vector<const Processor*>& processors, const layers::index::FramesIndices& frames) {
    for (const Processor* p : processors) {
        const auto* e = p->findInterface<Executable>();
        if (e && e->isDef<Executable::successUpdateCheck>() && !e->get<Executable::successUpdateCheck>()(frames)) {
            return false;
        }
    }
    return true;
}

bool validSnapshot(const Scene& scene, const model::Data_value_storage& storage) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((std::get<I>(storage).size() ==
                 model::access::storage::size(I, model::Data::Mode::Animation, scene.getTopology())) &&
                ...);
    }
    (std::make_index_sequence<model::data_value_type_count>{});
}

void fixInterpolation(const Scene& scene, Session& session, unsigned long frame, const EntitySet& entities,
                      layers::FixInterpolation mode) {
    if (mode == layers::FixInterpolation::None) return;
    using entity3d::interfaces::Naming;
    std::vector<layers::LayersContainer::ObjectId> objects;
    for (const auto& id : entities) {
        if (const auto* object = std::get_if<layers::LayersContainer::ObjectId>(&id)) {
            objects.push_back(*object);
            continue;
        }
        const auto& tool = std::get<Tool_object_id>(id);
        const auto* naming = entity3d::getProcessor(id, scene.getEntity3dProcessors()).findInterface<Naming>();
        if (naming == nullptr || !naming->isDef<Naming::modelObjectFor>()) continue;
        const auto object = naming->get<Naming::modelObjectFor>()(tool, true);
        if (!object.isNull()) objects.push_back(object);
    }
    const auto& layers = scene.get_layers();
    const layers::Editor::TakeLayers take = [&session]() -> layers::Layers& { return session.takeLayers(true); };
    for (const auto& layerId : layers::Viewer(layers).layerIdsByObjIds(objects)) {
        layers::Editor::setFixedInterpolationOrKeyIfNeed(layers, take, layerId, frame, mode);
    }
}

void fixIntervalInterpolation(const Scene& scene, Session& session, unsigned long frame, const EntitySet& entities) {
    fixInterpolation(scene, session, frame, entities, layers::convert(scene.state.intervalActionOnChange));
}

void fixFrameInterpolation(const Scene& scene, Session& session, unsigned long frame, const EntitySet& entities) {
    fixInterpolation(scene, session, frame, entities, layers::convert(scene.state.frameActionOnChange));
}

void prepareToFixFrameInterpolation(const Scene& scene, Session& session, unsigned long frame) {
    if (scene.state.frameActionOnChange != State::FrameActionOnChange::AutoKey) return;
    if (frame < scene.get_animation().size()) return;
    auto& animation = session.takeAnimation(true);
    if (animation.empty()) return;
    const model::Data_value_storage last = animation.back();
    while (animation.size() <= frame) animation.push_back(last);
}

void prepareToFixIntervalInterpolation(const Scene&, Session&, unsigned long) {}

}  // namespace domain::scene::session::entity_access
