#include "domain/scene/layers/viewer.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/cell.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::layers {

namespace {
bool isFixedOrAi(GeneralInterpolatorType type) {
    return type == GeneralInterpolatorType::FIXED || type == GeneralInterpolatorType::AI;
}

// An object whose setting bytes the merged layer carries: its rank and the index of its
// layer in the merged list.
struct OwnedEntry {
    std::int32_t rank;
    std::size_t layer;
};

// Sets the entry of each owned object (ascending ranks) to valueOf(entry), creating or
// replacing it, in one linear merge with the entries already there.
template <class ValueOf>
void assignEntries(SettingsValues& table, const std::vector<OwnedEntry>& owned, const ValueOf& valueOf) {
    auto old = table.extract_sequence();
    SettingsValues::sequence_type merged;
    merged.reserve(old.size() + owned.size());
    auto it = old.begin();
    for (const auto& entry : owned) {
        while (it != old.end() && it->first < entry.rank) merged.push_back(std::move(*it++));
        if (it != old.end() && it->first == entry.rank) ++it;
        merged.emplace_back(entry.rank, valueOf(entry));
    }
    while (it != old.end()) merged.push_back(std::move(*it++));
    table.adopt_sequence(boost::container::ordered_unique_range, std::move(merged));
}

void addRange(std::vector<Frame>& frames, Frame first, Frame last) {
    for (Frame f = first; f <= last; ++f) {
        frames.push_back(f);
        if (f == last) break;
    }
}
}  // namespace

const Folder& Viewer::folder(const Guid& id) const {
    return layers_.folders.at(id);
}

const Layer& Viewer::layer(const Guid& id) const {
    return layers_.layers.at(id);
}

ItemVariant Viewer::item(const Guid& id) const {
    if (auto folder = layers_.folders.find(id); folder != layers_.folders.end()) {
        return ItemVariant(folder->second);
    }
    if (auto layer = layers_.layers.layerById.find(id); layer != layers_.layers.layerById.end()) {
        return ItemVariant(layer->second);
    }
    throw ViewerException("item; unknown id: " + to_string(id));
}

const Folder* Viewer::findFolder(const Guid& id) const {
    return item(id).folder();
}

const Layer* Viewer::findLayer(const Guid& id) const {
    return item(id).layer();
}

bool Viewer::hasItem(const Guid& id) const {
    return layers_.folders.contains(id) || layers_.layers.layerById.contains(id);
}

const Header& Viewer::header(const Guid& id) const {
    if (auto layer = layers_.layers.layerById.find(id); layer != layers_.layers.layerById.end()) {
        return layer->second.header;
    }
    if (auto folder = layers_.folders.find(id); folder != layers_.folders.end()) {
        return folder->second.header;
    }
    throw common::ZvkException("item not found");
}

std::vector<Guid> Viewer::allLayerIds() const {
    std::vector<Guid> ids;
    ids.reserve(layers_.layers.layerById.size());
    for (const auto& [id, layer] : layers_.layers.layerById) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<const Layer*> Viewer::layerPointers() const {
    std::vector<const Layer*> pointers;
    pointers.reserve(layers_.layers.layerById.size());
    for (const auto& [id, layer] : layers_.layers.layerById) {
        pointers.push_back(&layer);
    }
    return pointers;
}

std::size_t Viewer::posInParent(const Guid& id) const {
    const Header& own = header(id);
    return own.parent.isNull() ? 0 : folder(own.parent).childPos(id);
}

bool Viewer::walk(const Guid& id, const std::function<bool(const Guid&)>& callback) const {
    if (!callback(id)) {
        return false;
    }
    if (auto found = layers_.folders.find(id); found != layers_.folders.end()) {
        for (const auto& child : found->second.children.get<domain::index::Sequence>()) {
            if (!walk(child.id, callback)) {
                return false;
            }
        }
    }
    return true;
}

void Viewer::forAllOrderedItems(const std::function<bool(const Guid&)>& callback) const {
    walk(layers_.root_id, callback);
}

bool Viewer::isDeepChild(const Guid& itemId, const Guid& folderId) const {
    if (!layers_.folders.contains(folderId)) {
        return false;
    }
    bool found = false;
    walk(folderId, [&](const Guid& id) {
        found = id != folderId && id == itemId;
        return !found;
    });
    return found;
}

std::vector<Guid> Viewer::allParentIds(const Guid& id) const {
    std::vector<Guid> parents;
    Guid current = id;
    while (true) {
        auto parent = std::find_if(layers_.folders.begin(), layers_.folders.end(),
                                   [&](const auto& entry) { return entry.second.hasChild(current); });
        if (parent == layers_.folders.end() ||
            std::find(parents.begin(), parents.end(), parent->first) != parents.end()) {
            return parents;
        }
        parents.push_back(parent->first);
        current = parent->first;
    }
}

std::vector<Guid> Viewer::allChildIds(const Guid& id) const {
    std::vector<Guid> children;
    if (item(id).isFolder()) {
        walk(id, [&](const Guid& child) {
            if (child != id) children.push_back(child);
            return true;
        });
    }
    return children;
}

Guid Viewer::topItemId(const std::vector<Guid>& ids) const {
    if (ids.empty()) {
        throw ViewerException("topItemId: src is empty");
    }
    const std::unordered_set<Guid> wanted(ids.begin(), ids.end());
    std::optional<Guid> top;
    forAllOrderedItems([&](const Guid& id) {
        if (wanted.contains(id)) top = id;
        return !top;
    });
    if (!top) {
        throw ViewerException("topItemId not found");
    }
    return *top;
}

std::optional<Guid> Viewer::findFirstLayerIn(const Guid& folderId) const {
    if (!layers_.folders.contains(folderId)) {
        return std::nullopt;
    }
    std::optional<Guid> top;
    walk(folderId, [&](const Guid& id) {
        if (layers_.layers.layerById.contains(id)) top = id;
        return !top;
    });
    return top;
}

Guid Viewer::topLayerId(const Guid& id) const {
    Guid folderId = id;
    if (auto layer = layers_.layers.layerById.find(id); layer != layers_.layers.layerById.end()) {
        folderId = layer->second.header.parent;
    }
    (void)folder(folderId);  // an unknown folder stays std::out_of_range
    if (auto found = findFirstLayerIn(folderId)) {
        return *found;
    }
    throw ViewerException("topLayerId not found");
}

Guid Viewer::topLayerId(const std::vector<Guid>& ids) const {
    if (ids.empty()) {
        throw ViewerException("topLayerId: src is empty");
    }
    const auto included = allIncludedLayerIds(ids, false);
    std::optional<Guid> top;
    forAllOrderedItems([&](const Guid& id) {
        if (included.contains(id)) top = id;
        return !top;
    });
    if (!top) {
        throw ViewerException("topLayerId not found");
    }
    return *top;
}

Guid Viewer::defaultLayerId() const {
    return topLayerId(layers_.root_id);
}

std::unordered_set<Guid> Viewer::allIncludedLayerIds(const std::vector<Guid>& ids, bool ignoreLocked) const {
    std::unordered_set<Guid> result;
    std::unordered_set<Guid> visited;
    std::function<void(const Guid&)> visit = [&](const Guid& id) {
        if (!visited.insert(id).second) {
            return;
        }
        const ItemVariant found = item(id);
        if (const Layer* layer = found.layer()) {
            if (!(ignoreLocked && layer->locked)) result.insert(id);
            return;
        }
        for (const auto& child : found.folder()->children.get<domain::index::Sequence>()) {
            visit(child.id);
        }
    };
    for (const auto& id : ids) {
        visit(id);
    }
    return result;
}

std::vector<Guid> Viewer::unlockedLayerIds(const std::vector<Guid>& ids) const {
    std::vector<Guid> unlocked;
    for (const auto& id : ids) {
        if (!layer(id).locked) unlocked.push_back(id);
    }
    return unlocked;
}

std::vector<Viewer::ObjectId> Viewer::objIdsByLayerIds(const std::vector<Guid>& ids) const {
    std::vector<ObjectId> objects;
    for (const auto& id : ids) {
        const auto& own = layer(id).obj_ids;
        objects.insert(objects.end(), own.begin(), own.end());
    }
    return objects;
}

std::unordered_set<Guid> Viewer::layerIdsByObjIds(const std::vector<ObjectId>& ids) const {
    std::unordered_set<Guid> result;
    for (const auto& id : ids) {
        result.insert(layerIdByObjId(id));
    }
    return result;
}

std::vector<Guid> Viewer::layerIdsByActuals(const model::Topology& topology, const std::unordered_set<DataId>& dataIds,
                                            bool ignoreLocked) const {
    std::vector<Guid> result;
    const auto& byId = topology.data().get<domain::index::byId>();
    for (const auto& dataId : dataIds) {
        auto data = byId.find(dataId);
        if (data == byId.end()) {
            throw std::out_of_range(fmt::format("data not found: {}", to_string(dataId)));
        }
        const Guid layerId = layerIdByObjIdOrNull(data->objectId);
        if (layerId.isNull() || (ignoreLocked && layer(layerId).locked)) {
            continue;
        }
        result.push_back(layerId);
    }
    return result;
}

index::IndicesContainer Viewer::layersIndices(const index::IndicesContainer& cells, bool ignoreLocked) const {
    index::IndicesContainer result;
    for (const auto& [id, frames] : cells.items()) {
        for (const auto& layerId : allIncludedLayerIds({id}, ignoreLocked)) {
            result.addItem({layerId, frames});
        }
    }
    return result;
}

Frame Viewer::lastKeyPos() const {
    Frame last = 0;
    for (const auto& [id, layer] : layers_.layers.layerById) {
        last = std::max(last, layer.lastKeyPos());
    }
    return last;
}

Frame Viewer::lastKeyPos(const std::vector<Guid>& ids) const {
    Frame last = 0;
    for (const auto& id : ids) {
        last = std::max(last, layer(id).lastKeyPos());
    }
    return last;
}

Frame Viewer::actualKeyPos(Frame frame) const {
    Frame actual = 0;
    for (const auto& [id, layer] : layers_.layers.layerById) {
        actual = std::max(actual, layer.actualKeyPos(frame));
    }
    return actual;
}

bool Viewer::isKey(Frame frame) const {
    return frame == actualKeyPos(frame);
}

bool Viewer::isKey(Frame frame, const std::vector<Guid>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [&](const Guid& id) { return layer(id).isKey(frame); });
}

index::FramesIndices Viewer::getKeyFrames(const index::FramesIndices& frames, const std::vector<Guid>& ids) const {
    std::vector<Frame> keys;
    for (const Frame frame : frames) {
        if (isKey(frame, ids)) keys.push_back(frame);
    }
    return index::FramesIndices(keys.begin(), keys.end());
}

index::FramesIndices Viewer::significantFrames(const std::unordered_set<Guid>& ids) const {
    const Frame end = lastKeyPos();
    std::vector<Frame> frames;
    for (const auto& id : ids) {
        std::optional<Frame> run;
        for (const auto& [frame, section] : layer(id).sections) {
            if (run) {
                if (frame > *run) addRange(frames, *run, frame - 1);
                run.reset();
            }
            if (isFixedOrAi(section.interval.interpolation)) {
                run = frame;
            } else {
                frames.push_back(frame);
            }
        }
        if (run && *run <= end) {
            addRange(frames, *run, end);
        }
    }
    return index::FramesIndices(frames.begin(), frames.end());
}

index::FramesIndices Viewer::significantFrames() const {
    const auto ids = allLayerIds();
    return significantFrames(std::unordered_set<Guid>(ids.begin(), ids.end()));
}

Frame Viewer::framesCountWithCycles() const {
    Frame count = 0;
    for (const auto& [id, layer] : layers_.layers.layerById) {
        count = std::max(count, layer.lastKeyPos() + 1);
        for (const auto& cycle : layer.cycles) {
            count = std::max(count, cycle.rightFrameIndex() + 1);
        }
    }
    return count;
}

Layer Viewer::mergedLayer(const model::Topology& topology, const std::vector<Guid>& ids, bool normalize) const {
    std::vector<const Layer*> pointers;
    pointers.reserve(ids.size());
    for (const auto& id : ids) {
        pointers.push_back(&layer(id));
    }
    return mergedLayer(topology, pointers, normalize);
}

Layer Viewer::mergedLayer(const model::Topology& topology, const std::vector<const Layer*>& layers, bool normalize) {
    if (layers.empty()) {
        throw ViewerException("layers set to be merged are empty");
    }
    Frame last = 0;
    for (const Layer* layer : layers) {
        if (layer == nullptr || layer->header.id.isNull()) {
            throw ViewerException("layer or layerId is null");
        }
        if (layer->sections.empty()) {
            throw ViewerException("wrong sections");
        }
        last = std::max(last, layer->sections.rbegin()->first);
    }

    Layer result;
    for (const Layer* layer : layers) {
        result.obj_ids.insert(layer->obj_ids.begin(), layer->obj_ids.end());
    }

    layer::Key defaultKey;
    defaultKey.tangents = LayerFrame::TangentsType::USER_DEFINED;
    defaultKey.label = LayerFrame::defaultLabel;
    layer::Interval defaultInterval;
    defaultInterval.common.fixation = LayerFrame::Fixation::FULCRUM;
    defaultInterval.interpolation = GeneralInterpolatorType::FIXED;

    std::vector<layer::Cell> cells(last + 2);
    tbb::task_group_context context;
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, cells.size()),
        [&](const tbb::blocked_range<std::size_t>& range) {
            for (std::size_t frame = range.begin(); frame != range.end(); ++frame) {
                auto mixed = layer::mixCellFromLayers(frame, layers, defaultKey, defaultInterval);
                // Only cells with a key become sections; the others are let go here, in parallel.
                if (mixed.cell.key) cells[frame] = std::move(mixed.cell);
            }
        },
        tbb::auto_partitioner(), context);

    for (std::size_t frame = 0; frame < cells.size(); ++frame) {
        auto& cell = cells[frame];
        if (cell.key) {
            result.sections.emplace_hint(result.sections.end(), frame,
                                         layer::Section{std::move(*cell.key), std::move(cell.interval)});
        }
    }

    // Each object's bytes come from the first listed layer that holds it. The objects are
    // taken in rank order so that every table of the result is rebuilt in one sorted merge
    // (entry by entry insertion would shift the table once per object).
    std::unordered_map<ObjectId, std::size_t> ownerOf;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const auto& object : layers[i]->obj_ids) ownerOf.emplace(object, i);
    }
    std::vector<OwnedEntry> owned;
    std::vector<std::size_t> owners;
    for (const auto& object : result.obj_ids) {
        const std::size_t owner = ownerOf.at(object);
        const auto rank = static_cast<std::int32_t>(model::access::type_rank::get(object, topology));
        if (layers[owner]->sections.begin()->second.key.settingsValues.contains(rank)) {
            owned.push_back({rank, owner});
            owners.push_back(owner);
        }
    }
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());

    if (!owned.empty()) {
        std::vector<std::pair<Frame, layer::Section*>> targets;
        targets.reserve(result.sections.size());
        for (auto& [frame, section] : result.sections) targets.emplace_back(frame, &section);
        // Every task rebuilds the tables of its own sections and only reads the layers.
        tbb::task_group_context bytesContext;
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, targets.size()),
            [&](const tbb::blocked_range<std::size_t>& range) {
                std::vector<const SettingsValues*> intervalTables(layers.size()), keyTables(layers.size());
                for (std::size_t t = range.begin(); t != range.end(); ++t) {
                    const Frame frame = targets[t].first;
                    for (const std::size_t owner : owners) {
                        const Layer& source = *layers[owner];
                        intervalTables[owner] = &CyclesViewer(source).getInterval(frame).settingsValues;
                        const auto key = source.sections.find(frame);
                        keyTables[owner] =
                            key == source.sections.end() ? intervalTables[owner] : &key->second.key.settingsValues;
                    }
                    layer::Section& section = *targets[t].second;
                    assignEntries(section.key.settingsValues, owned,
                                  [&](const OwnedEntry& entry) { return keyTables[entry.layer]->at(entry.rank); });
                    assignEntries(section.interval.settingsValues, owned,
                                  [&](const OwnedEntry& entry) { return intervalTables[entry.layer]->at(entry.rank); });
                }
            },
            tbb::auto_partitioner(), bytesContext);
    }

    if (normalize) {
        result.normalizeSections(topology);
    }
    return result;
}

}  // namespace domain::scene::layers
