#include "domain/scene/selector/pivot.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "common/math/vector_utils.h"
#include "common/zvk_exception.h"
#include "domain/scene/entity3d/interfaces/general_ref.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/pivot_customization.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/session.h"
#include "logger/scoped_logger.h"

namespace domain {

using scene::Entity3d_id;
namespace interfaces = scene::entity3d::interfaces;
using scene::State;
using scene::entity3d::Processor;

namespace {

const scene::model::behaviour::PivotCustomization* get_pivot_customization_behaviour(const Entity3d_id& id,
                                                                                     const scene::Scene& scene) {
    const Processor& owner = scene::entity3d::getProcessor(id, scene.getEntity3dProcessors());
    return interfaces::findFirstBehaviour<scene::model::behaviour::PivotCustomization>(
        interfaces::GeneralRef::of<interfaces::Behaviours>(owner), id);
}

bool is_locked(const Entity3d_id& id, const Processor& owner, std::optional<interfaces::ManipulationMode> mode) {
    if (!mode) return false;
    const auto* locks = owner.findInterface<interfaces::Locks>();
    const auto ask = [&](const auto& method) { return method && method(id).any(); };
    switch (*mode) {
        case interfaces::ManipulationMode::translate:
            return locks && ask(locks->get<interfaces::Locks::translateLocks>());
        case interfaces::ManipulationMode::rotate:
            return locks && ask(locks->get<interfaces::Locks::rotateLocks>());
        case interfaces::ManipulationMode::scale:
            return locks && ask(locks->get<interfaces::Locks::scaleLocks>());
    }
    VK_CHECK(false, "unknown manipulation mode");
    return false;
}

// The position of an object for the pivot; NaN when its owner has no position method at
// all, so that the centre leaves it out. An owner that has one answers for every object,
// even one without position data (the model processor answers the origin).
Eigen::Vector3f positionOf(const Processor& owner, const Entity3d_id& id, std::uint64_t frame) {
    const auto* transform = owner.findInterface<interfaces::Transform>();
    if (transform == nullptr || !transform->isDef<interfaces::Transform::position>()) {
        return Eigen::Vector3f::Constant(std::numeric_limits<float>::quiet_NaN());
    }
    return transform->get<interfaces::Transform::position>()(id, frame);
}

// Values of the animation frame; std::out_of_range past the animation's end.
const scene::model::Data_value_storage& frameValues(const scene::Scene& scene, std::uint64_t frame) {
    const auto& animation = scene.get_animation();
    if (frame >= animation.size()) throw std::out_of_range("vector::at invalid subscript");
    return animation[frame];
}

}  // namespace

void Pivot::select(const Entity3d_id& id) {
    select_pivot(id, std::nullopt);
}

void Pivot::select_pivot(const Entity3d_id& id, const std::optional<Entity3d_id>& rotation) {
    if (id == pivotId_ && rotation == rotationId_) return;
    if (selector_.getIds().empty()) return;
    selector_.getScene().inSession(
        "Select pivot", [&](scene::session::Session& session) { session.takeSelector().selectPivot(id, rotation); });
}

void Pivot::select_rotation(const Entity3d_id& id) {
    select_pivot(pivotId_, id);
}

void Pivot::recalc_top_object_ids() {
    topObjectIds_ = get_object_ids(selector_.getScene(), selector_.getIds());
}

std::unordered_set<Entity3d_id> Pivot::get_object_ids(const scene::Scene& scene,
                                                      const std::unordered_set<Entity3d_id>& ids) {
    if (ids.empty()) return {};
    struct Info {
        // Parent to whether it is the main parent.
        std::unordered_map<Entity3d_id, bool> parents;
        std::optional<std::uint64_t> depth;
    };
    std::unordered_map<Entity3d_id, Info> graph;
    const auto& storage = scene.getEntity3dProcessors();

    std::function<void(const Entity3d_id&)> visit = [&](const Entity3d_id& v) {
        if (scene::is_null(v)) throw common::ZvkException("Pivot::recalc_result: null id");
        if (graph.count(v)) return;
        graph[v];
        const auto* owner = scene::entity3d::findProcessor(v, storage);
        if (!owner) return;
        std::vector<Entity3d_id> parents;
        bool hasSelectionParents = false;
        if (const auto* sh = owner->findInterface<interfaces::SelectionHierarchy>();
            sh && sh->isDef<interfaces::SelectionHierarchy::selectionParents>()) {
            hasSelectionParents = true;
            for (const auto& p : sh->get<interfaces::SelectionHierarchy::selectionParents>()(v)) {
                if (scene::is_null(p)) throw common::ZvkException("Pivot::recalc_result: null ext parent id");
                graph[v].parents.emplace(p, false);
            }
        }
        if (const auto* h = owner->findInterface<interfaces::Hierarchy>();
            h && h->isDef<interfaces::Hierarchy::parent>()) {
            const Entity3d_id parent = h->get<interfaces::Hierarchy::parent>()(v);
            auto& known = graph[v].parents;
            if (!scene::is_null(parent)) {
                if (auto it = known.find(parent); it != known.end()) {
                    it->second = true;
                } else if (!hasSelectionParents) {
                    known.emplace(parent, true);
                }
            }
        }
        std::vector<Entity3d_id> toVisit;
        for (const auto& [p, main] : graph[v].parents) toVisit.push_back(p);
        for (const auto& p : toVisit) visit(p);
    };
    for (const auto& id : ids) visit(id);

    // A selection parent that lists the object as its own parent does not count. Both
    // ends of such a two-way link are found first, so the cut does not depend on order.
    std::vector<std::pair<Entity3d_id, Entity3d_id>> cuts;
    for (const auto& [o, info] : graph) {
        for (const auto& [p, main] : info.parents) {
            if (!main && graph.at(p).parents.count(o)) cuts.emplace_back(o, p);
        }
    }
    for (const auto& [o, p] : cuts) graph.at(o).parents.erase(p);

    std::function<std::uint64_t(const Entity3d_id&)> depth = [&](const Entity3d_id& o) -> std::uint64_t {
        auto& info = graph.at(o);
        if (info.depth) return *info.depth;
        info.depth = 0;
        std::uint64_t d = 0;
        for (const auto& [p, main] : info.parents) d = std::max(d, depth(p) + 1);
        graph.at(o).depth = d;
        return d;
    };
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (const auto& id : ids) best = std::min(best, depth(id));
    std::unordered_set<Entity3d_id> result;
    for (const auto& id : ids) {
        if (depth(id) == best) result.insert(id);
    }
    return result;
}

Eigen::Vector3f Pivot::position() const {
    return position(selector_.getScene().getCurrentFrame(true));
}

Eigen::Vector3f Pivot::position(std::uint64_t frame) const {
    return position(frame, selector_.getScene().state.pivot);
}

Eigen::Vector3f Pivot::position(std::uint64_t frame, State::Pivot mode) const {
    const auto& scene = selector_.getScene();
    const std::uint64_t current = scene.getCurrentFrame(true);
    if (mode != State::Pivot::Moving) frame = current;
    if (frame == current && frozenPosition) return *frozenPosition;
    if (pivotProcessor_) {
        const Eigen::Vector3f p = positionOf(*pivotProcessor_, pivotId_, frame);
        // A pivot object whose owner has no position method leaves the pivot to the selection.
        if (common::isFiniteV3f(p) || selector_.getIds().empty()) return p;
    }
    if (selector_.getIds().empty()) return Eigen::Vector3f::Zero();
    return center_of_top_objects([&](const Entity3d_id& id) -> Eigen::Vector3f {
        const auto* custom = get_pivot_customization_behaviour(id, scene);
        if (custom && !custom->position.isNull()) {
            return scene::model::access::data_value_typed::get(
                custom->position, scene.getTopology(), scene::model::Data_value_view(scene.getStatics()),
                scene::model::Data_value_view(frameValues(scene, frame)));
        }
        return positionOf(scene::entity3d::getProcessor(id, scene.getEntity3dProcessors()), id, frame);
    });
}

Eigen::Vector3f Pivot::center_of_objects(const std::unordered_set<Entity3d_id>& ids, const PositionOf& positionOf) {
    Eigen::Vector3f sum = Eigen::Vector3f::Zero();
    int count = 0;
    for (const auto& id : ids) {
        const Eigen::Vector3f p = positionOf(id);
        if (!common::isFiniteV3f(p)) continue;
        sum += p;
        ++count;
    }
    return sum * (1.0f / static_cast<float>(count));
}

Eigen::Vector3f Pivot::center_of_top_objects(const PositionOf& positionOf) const {
    return center_of_objects(topObjectIds_, positionOf);
}

Eigen::Quaternionf Pivot::rotation() const {
    return rotation(Rotation{});
}

Eigen::Quaternionf Pivot::rotation(std::uint64_t frame) const {
    return rotation(Rotation{frame, std::nullopt, std::nullopt, std::nullopt});
}

Eigen::Quaternionf Pivot::rotation(std::uint64_t frame, State::Pivot mode) const {
    return rotation(Rotation{frame, mode, std::nullopt, std::nullopt});
}

Eigen::Quaternionf Pivot::rotation(std::uint64_t frame, State::Pivot mode, State::Coordinate coordinate) const {
    return rotation(Rotation{frame, mode, coordinate, std::nullopt});
}

Eigen::Quaternionf Pivot::rotation(const Rotation& options) const {
    const auto& scene = selector_.getScene();
    const std::uint64_t current = scene.getCurrentFrame(true);
    const State::Pivot mode = options.pivotMode.value_or(scene.state.pivot);
    const State::Coordinate coordinate = options.coordinate.value_or(scene.state.coordinate);
    const std::uint64_t frame = mode == State::Pivot::Moving ? options.frame.value_or(current) : current;
    if (frame == current && frozenRotation) return *frozenRotation;
    const bool local = coordinate == State::Coordinate::Local;

    const auto rotationOf = [&](const Processor& owner, const Entity3d_id& id) -> Eigen::Quaternionf {
        const auto* t = owner.findInterface<interfaces::Transform>();
        if (!t || !t->isDef<interfaces::Transform::rotation>()) return Eigen::Quaternionf::Identity();
        return t->get<interfaces::Transform::rotation>()(id, frame).toQuaternion();
    };
    if (pivotProcessor_ || rotationProcessor_) {
        const Processor& owner = rotationProcessor_ ? *rotationProcessor_ : *pivotProcessor_;
        const Entity3d_id& target = rotationProcessor_ ? *rotationId_ : pivotId_;
        if (local) {
            if (auto custom = customRotation(frame, target)) return *custom;
        } else if (!is_locked(target, owner, options.manipulationMode)) {
            return Eigen::Quaternionf::Identity();
        }
        return rotationOf(owner, target);
    }
    Eigen::Quaternionf average = Eigen::Quaternionf::Identity();
    int count = 0;
    for (const auto& id : topObjectIds_) {
        const Processor* owner = scene::entity3d::findProcessor(id, scene.getEntity3dProcessors());
        if (!owner) continue;
        std::optional<Eigen::Quaternionf> contribution;
        if (local) contribution = customRotation(frame, id);
        if (!contribution) {
            const auto* t = owner->findInterface<interfaces::Transform>();
            const bool hasRotation = !t || !t->isDef<interfaces::Transform::hasRotation>() ||
                                     t->get<interfaces::Transform::hasRotation>()(id);
            if (hasRotation && (local || is_locked(id, *owner, options.manipulationMode))) {
                contribution = rotationOf(*owner, id);
            }
        }
        if (!contribution) continue;
        ++count;
        average = average.slerp(1.0f / static_cast<float>(count), *contribution);
    }
    return average;
}

std::optional<Eigen::Quaternionf> Pivot::customRotation(std::uint64_t frame, const Entity3d_id& id) const {
    const auto& scene = selector_.getScene();
    const auto* custom = get_pivot_customization_behaviour(id, scene);
    if (!custom || custom->rotation.isNull()) return std::nullopt;
    const math::Rotation& value = scene::model::access::data_value_typed::get(
        custom->rotation, scene.getTopology(), scene::model::Data_value_view(scene.getStatics()),
        scene::model::Data_value_view(frameValues(scene, frame)));
    return value.toQuaternion();
}

}  // namespace domain
