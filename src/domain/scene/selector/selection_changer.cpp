#include "domain/scene/selector/selection_changer.h"

#include <algorithm>
#include <unordered_map>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/scene.h"

namespace domain {

using scene::Entity3d_id;
using scene::entity3d::Processor;
namespace interfaces = scene::entity3d::interfaces;
using Ids = Selector::Ids;

namespace {

bool containsAll(const Ids& set, const Ids& of) {
    return std::all_of(of.begin(), of.end(), [&](const Entity3d_id& id) { return set.count(id) > 0; });
}

// The owner's selection type of id; empty when it does not answer.
std::string selectionType(const interfaces::Selection* selection, const Entity3d_id& id) {
    return selection && selection->isDef<interfaces::Selection::selectionType>()
               ? selection->get<interfaces::Selection::selectionType>()(id)
               : std::string();
}

// The custom selection policy step over the requested ids.
Ids applyPolicy(const Ids& requested, const std::unordered_map<Entity3d_id, const Processor*>& owner,
                const scene::entity3d::ProcessorsStorage& storage) {
    using Policy = scene::model::CustomSelectionPolicy;
    std::unordered_map<const Processor*, std::vector<Entity3d_id>> groups;
    std::unordered_set<const Processor*> owners;
    for (const auto& id : requested) {
        groups[owner.at(id)].push_back(id);
        owners.insert(owner.at(id));
    }
    const auto best = storage.selectManyByPriority(owners);
    Ids result;
    for (auto& [processor, group] : groups) {
        if (!best.count(processor)) continue;
        const auto* selection = processor->findInterface<interfaces::Selection>();
        if (!selection || !selection->isDef<interfaces::Selection::customSelectionPolicy>()) {
            result.insert(group.begin(), group.end());
            continue;
        }
        const auto& policyOf = selection->get<interfaces::Selection::customSelectionPolicy>();
        std::vector<Policy> policies;
        for (const auto& id : group) policies.push_back(policyOf(id));
        if (std::all_of(policies.begin(), policies.end(), [](Policy p) { return p == Policy::Single; })) {
            result.insert(group.front());
            continue;
        }
        std::vector<std::pair<Entity3d_id, Policy>> rest;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (policies[i] != Policy::Single) rest.emplace_back(group[i], policies[i]);
        }
        bool sameType = true;
        if (selection->isDef<interfaces::Selection::selectionType>()) {
            for (std::size_t i = 1; i < rest.size() && sameType; ++i) {
                sameType = selectionType(selection, rest[i - 1].first) == selectionType(selection, rest[i].first);
            }
        }
        for (const auto& [id, policy] : rest) {
            if (sameType || policy != Policy::SingleType) result.insert(id);
        }
    }
    return result;
}

}  // namespace

void SelectionChanger::select(Selector::Select&& request) {
    auto& scene = selector_.getScene();
    const auto& storage = scene.getEntity3dProcessors();
    Ids r = std::move(request.object_ids);
    std::erase_if(r, [&](const Entity3d_id& id) { return !scene::entity3d::findProcessor(id, storage); });
    selector_.deleteUnexistIds();
    const Ids& s = selector_.getIds();

    std::unordered_map<Entity3d_id, const Processor*> owner;
    for (const auto& id : r) owner.emplace(id, &scene::entity3d::getProcessor(id, storage));
    for (const auto& id : s) owner.emplace(id, &scene::entity3d::getProcessor(id, storage));
    const auto selectionOf = [&](const Entity3d_id& id) {
        return owner.at(id)->findInterface<interfaces::Selection>();
    };

    if (request.filter & Selector::Selectable) {
        std::erase_if(r, [&](const Entity3d_id& id) {
            const auto* selection = selectionOf(id);
            return selection && selection->isDef<interfaces::Selection::isSelectable>() &&
                   !selection->get<interfaces::Selection::isSelectable>()(id);
        });
    }
    if (request.filter & Selector::ObjectType) {
        std::erase_if(r, [&](const Entity3d_id& id) {
            if (s.count(id)) return false;
            const std::string type = selectionType(selectionOf(id), id);
            return !type.empty() && !request.types_filter.count(type);
        });
    }
    if (request.filter & Selector::Layer) {
        Ids locked;
        for (const auto& [layerId, layer] : scene.get_layers().layers.layerById) {
            if (!layer.locked) continue;
            for (const auto& objectId : layer.obj_ids) locked.insert(objectId);
        }
        const auto removed = std::erase_if(r, [&](const Entity3d_id& id) { return locked.count(id) > 0; });
        if (removed > 0) {
            if (auto* log = scene.getEventLogOrNull()) {
                log->process("Some objects can't be selected because of locked layers",
                             common::IMessageHandler::Level::Warning, std::string(), true);
            }
        }
    }
    if ((request.filter & Selector::CustomSelectionPolicy) && r.size() >= 2) {
        r = applyPolicy(r, owner, storage);
    }

    Ids n;
    switch (request.mode) {
        case Selector::SingleSelection:
            n = containsAll(s, r) ? s : r;
            break;
        case Selector::MultiSelection:
            n = s;
            if (containsAll(s, r)) {
                for (const auto& id : r) n.erase(id);
            } else {
                n.insert(r.begin(), r.end());
            }
            break;
        case Selector::NewSelection:
            n = r;
            break;
        case Selector::AdditionSelection:
            n = s;
            n.insert(r.begin(), r.end());
            break;
        case Selector::SubtractionSelection:
            n = s;
            for (const auto& id : r) n.erase(id);
            break;
    }

    if ((request.filter & Selector::SingleProcessor) && n.size() >= 2) {
        const Processor* first = nullptr;
        storage.forEachByPriority([&](const scene::entity3d::ProcessorsStorage::ProcessorIdentity& record) {
            for (const auto& id : n) {
                if (owner.at(id) == &record.processor) first = &record.processor;
            }
            return first == nullptr;
        });
        std::erase_if(n, [&](const Entity3d_id& id) { return owner.at(id) != first; });
    }

    Entity3d_id pivotId;
    if (!n.empty()) {
        if (!request.derive_pivot) {
            pivotId = request.pivot_id;
        } else if (request.mode == Selector::MultiSelection) {
            pivotId = selector_.getPivot().getPivotId();
        }
    }
    apply_selection(std::move(n), pivotId);
}

void SelectionChanger::apply_selection(Ids ids, Entity3d_id pivotId) {
    const Ids& current = selector_.getIds();
    if (ids.size() == current.size() && containsAll(current, ids) && pivotId == selector_.getPivot().getPivotId())
        return;
    selector_.setNewSelection(std::move(ids), pivotId, std::nullopt, std::nullopt);
}

void SelectionChanger::selectPivot(const Entity3d_id& pivotId, const std::optional<Entity3d_id>& rotationId) {
    selector_.setNewSelection(selector_.getIds(), pivotId, rotationId, std::nullopt);
}

void SelectionChanger::clearSelection() {
    select(Selector::Select{});
}

void SelectionChanger::refreshSelection() {
    selector_.deleteUnexistSelection(false);
}

}  // namespace domain
