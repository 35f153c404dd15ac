#include "domain/scene/selector/selector.h"

#include <algorithm>
#include <unordered_map>

#include "common/zvk_exception.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/session/session.h"

namespace domain {

using scene::Entity3d_id;
using scene::entity3d::Processor;

namespace {
bool sameIds(const Selector::Ids& a, const Selector::Ids& b) {
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const Entity3d_id& id) { return b.count(id); });
}
}  // namespace

const Processor& Selector::SelectionPart::getProcessor() const {
    if (!processor) throw common::ZvkException("SelectionPart::getProcessor: no processor");
    return *processor;
}

Selector::Selector(scene::Scene& scene) : scene_(scene), pivot_(*this) {}

void Selector::select(Select&& request) {
    scene_.inSession("Selection",
                     [&](scene::session::Session& session) { session.takeSelector().select(std::move(request)); });
}

void Selector::select(Ids ids, const Entity3d_id& pivotId, Filter filter, Mode mode,
                      const std::unordered_set<std::string>& typesFilter, bool derivePivot) {
    select(Select{std::move(ids), pivotId, filter, mode, typesFilter, derivePivot});
}

void Selector::clearSelection() {
    select({}, Entity3d_id{}, Free, NewSelection, {}, false);
}

std::optional<SelectionChange> Selector::setNewSelection(Ids newIds, Entity3d_id pivotId,
                                                         const std::optional<Entity3d_id>& rotationId,
                                                         std::optional<std::vector<Entity3d_id>> order) {
    const auto& storage = scene_.getEntity3dProcessors();
    SelectionChange change;
    change.idsChanged = !sameIds(newIds, ids_);
    change.pivotChanged = pivotId != pivot_.pivotId_ || rotationId != pivot_.rotationId_;
    if (!change.idsChanged && !change.pivotChanged) return std::nullopt;
    if (change.idsChanged) {
        Ids previous = std::move(ids_);
        ids_ = std::move(newIds);
        std::erase_if(ids_, [&](const Entity3d_id& id) { return !scene::entity3d::findProcessor(id, storage); });
        recalcIdsByProcessors();
        if (order) {
            orderedIds_ = std::move(*order);
        } else {
            recalcIdsByOrder(previous);
        }
    }
    if (ids_.empty()) pivotId = Entity3d_id{};
    if (change.pivotChanged) {
        pivot_.pivotId_ = pivotId;
        pivot_.rotationId_ = rotationId;
        pivot_.frozenPosition.reset();
        pivot_.frozenRotation.reset();
        pivot_.pivotProcessor_ = scene::is_null(pivotId) ? nullptr : &scene::entity3d::getProcessor(pivotId, storage);
        pivot_.rotationProcessor_ =
            rotationId && !scene::is_null(*rotationId) ? &scene::entity3d::getProcessor(*rotationId, storage) : nullptr;
    }
    return change;
}

bool Selector::deleteUnexistIds() {
    const auto& storage = scene_.getEntity3dProcessors();
    const auto removed =
        std::erase_if(ids_, [&](const Entity3d_id& id) { return !scene::entity3d::findProcessor(id, storage); });
    if (removed == 0) return false;
    recalcIdsByProcessors();
    deleteUnexistOrderedIds();
    pivot_.recalc_top_object_ids();
    return true;
}

std::optional<Selector::EventAndOldSelection> Selector::deleteUnexistSelection(bool withOld) {
    if (ids_.empty()) return std::nullopt;
    EventAndOldSelection result;
    if (withOld) {
        result.oldSelection.ids = ids_;
        result.oldSelection.pivotId = pivot_.pivotId_;
        // Undo restores this snapshot; without the rotation object and the order it would
        // come back with neither.
        result.oldSelection.rotationId = pivot_.rotationId_;
        result.oldSelection.orderedIds = orderedIds_;
    }
    result.event.idsChanged = deleteUnexistIds();
    const auto& storage = scene_.getEntity3dProcessors();
    // An empty selection has no pivot object (setNewSelection keeps it so), so that restoring
    // this state later through setNewSelection gives it back exactly.
    const bool emptied = result.event.idsChanged && ids_.empty();
    if (!scene::is_null(pivot_.pivotId_) && (emptied || !scene::entity3d::findProcessor(pivot_.pivotId_, storage))) {
        pivot_.pivotId_ = Entity3d_id{};
        pivot_.pivotProcessor_ = nullptr;
        result.event.pivotChanged = true;
    }
    if (pivot_.rotationId_ && !scene::is_null(*pivot_.rotationId_) &&
        !scene::entity3d::findProcessor(*pivot_.rotationId_, storage)) {
        pivot_.rotationId_.reset();
        pivot_.rotationProcessor_ = nullptr;
        result.event.pivotChanged = true;
    }
    if (!result.event.idsChanged && !result.event.pivotChanged) return std::nullopt;
    return result;
}

void Selector::recalcIdsByProcessors() {
    parts_.clear();
    if (ids_.empty()) return;
    const auto& storage = scene_.getEntity3dProcessors();
    std::unordered_map<const Processor*, Ids> groups;
    for (const auto& id : ids_) groups[&scene::entity3d::getProcessor(id, storage)].insert(id);
    const Processor* main = nullptr;
    storage.forEachByPriority([&](const scene::entity3d::ProcessorsStorage::ProcessorIdentity& record) {
        if (groups.count(&record.processor)) main = &record.processor;
        return main == nullptr;
    });
    if (!main) throw common::ZvkException("can't find main proc");
    parts_.push_back(std::move(groups.at(main)));
    for (auto& [processor, group] : groups) {
        if (processor != main) parts_.push_back(std::move(group));
    }
}

void Selector::recalcIdsByOrder(const Ids& previous) {
    deleteUnexistOrderedIds();
    for (const auto& id : ids_) {
        if (!previous.count(id)) orderedIds_.push_back(id);
    }
}

void Selector::deleteUnexistOrderedIds() {
    std::erase_if(orderedIds_, [&](const Entity3d_id& id) { return !ids_.count(id); });
}

Selector::SelectionPart Selector::getSingleProcessorSelection() const {
    if (parts_.empty()) return SelectionPart{&ids_, nullptr};
    if (parts_.size() > 1) {
        throw common::ZvkException(
            "the operation is not supported because there are several object groups selected\n"
            "please select only one of them");
    }
    return SelectionPart{&parts_.front(), &getProcessorByIds(parts_.front())};
}

const Processor& Selector::getProcessorByIds(const Ids& group) const {
    return scene::entity3d::getProcessor(group, scene_.getEntity3dProcessors());
}

std::vector<const Processor*> Selector::getAllProcessors() const {
    std::vector<const Processor*> result;
    for (const auto& part : parts_) result.push_back(&getProcessorByIds(part));
    return result;
}

std::vector<Selector::SelectionPart> Selector::getAllParts() const {
    std::vector<SelectionPart> result;
    for (const auto& part : parts_) result.push_back(SelectionPart{&part, &getProcessorByIds(part)});
    return result;
}

const Selector::Ids* Selector::findIdsByProc(const Processor& processor) const {
    for (const auto& part : parts_) {
        if (&getProcessorByIds(part) == &processor) return &part;
    }
    return nullptr;
}

const Selector::Ids& Selector::getIdsByProc(const Processor& processor) const {
    const Ids* part = findIdsByProc(processor);
    if (!part) throw common::ZvkException("processor not found");
    return *part;
}

selector_detail::SimpleSelection Selector::simpleSelection() const {
    return {ids_, pivot_.pivotId_, pivot_.rotationId_, orderedIds_};
}

}  // namespace domain
