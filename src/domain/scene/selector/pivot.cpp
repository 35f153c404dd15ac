#include "domain/scene/selector/pivot.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "common/zvk_exception.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/session.h"

namespace domain {

using scene::Entity3d_id;
namespace interfaces = scene::entity3d::interfaces;

void Pivot::select(const Entity3d_id& id) {
    select_pivot(id, std::nullopt);
}

void Pivot::select_pivot(const Entity3d_id& id, const std::optional<Entity3d_id>& rotation) {
    if (id == pivotId && rotation == rotationId) return;
    if (selector.getIds().empty()) return;
    selector.getScene().inSession("Select pivot", [&](scene::session::Session& session) {
        session.takeSelector().selectPivot(id, rotation);
    });
}

void Pivot::select_rotation(const Entity3d_id& id) {
    select_pivot(pivotId, id);
}

void Pivot::recalc_top_object_ids() {
    topObjectIds = get_object_ids(selector.getScene(), selector.getIds());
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

}  // namespace domain
