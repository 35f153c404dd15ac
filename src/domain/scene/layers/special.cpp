#include "domain/scene/layers/special.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::layers::special {

namespace {
using ObjectId = LayersContainer::ObjectId;

[[noreturn]] void fail(std::string_view text) {
    throw InvariantException(text);
}

void checkIdentity(const Layers& layers, std::unordered_set<Guid>& ids) {
    const auto check = [&](const Guid& id, const Header& header) {
        if (id.isNull()) fail("null id");
        if (!ids.insert(id).second) fail("item exists in other category");
        if (id != header.id) fail("unsync id");
    };
    for (const auto& [id, folder] : layers.folders) check(id, folder.header);
    for (const auto& [id, layer] : layers.layers.layerById) check(id, layer.header);
}

void checkTree(const Layers& layers, std::unordered_set<Guid>& unclaimed) {
    const Viewer viewer(layers);
    for (const auto& [id, folder] : layers.folders) {
        if (folder.isEmpty()) fail("empty dir");
        for (const auto& child : folder.children.get<domain::index::Sequence>()) {
            if (!unclaimed.contains(child.id)) fail("item not found");
            if (viewer.header(child.id).parent != id) fail("wrong parent");
            unclaimed.erase(child.id);
        }
    }
    if (unclaimed.size() != 1) fail("wrong items");
    const Folder& root = layers.folders.at(*unclaimed.begin());
    if (root.header.id != layers.root_id) fail("wrong root id");
    if (!root.header.parent.isNull()) fail("wrong root");
}

const layer::Interval& endInterval(const Layer& layer) {
    const Frame last = layer.sections.rbegin()->first;
    for (const auto& cycle : layer.cycles) {
        if (cycle.containsFrame(last)) return cycle.following_interval;
    }
    return layer.sections.rbegin()->second.interval;
}

void checkSectionsAndObjects(const Layers& layers) {
    auto unlisted = layers.layers.layerIdByObject;
    for (const auto& [id, layer] : layers.layers.layerById) {
        if (layer.sections.empty()) fail("wrong sections (1)");
        if (layer.sections.begin()->first != 0) fail("wrong sections (2)");
        for (auto it = layer.sections.begin(), next = std::next(it); next != layer.sections.end(); it = next++) {
            if (next->first != it->first + 1) continue;
            if (it->second.interval.interpolation != GeneralInterpolatorType::STEP) fail("wrong sections (3)");
            if (it->second.interval.common != it->second.key.common) fail("wrong sections (4)");
        }
        if (endInterval(layer).interpolation != GeneralInterpolatorType::STEP) fail("wrong sections (5)");
        for (const auto& object : layer.obj_ids) {
            auto found = unlisted.find(object);
            if (found == unlisted.end()) fail("wrong object id");
            if (found->second != id) fail("wrong layer id");
            unlisted.erase(found);
        }
    }
    if (!unlisted.empty()) fail("over object ids");
}

void checkControllers(const Layers& layers, const model::Topology& topology) {
    using Controller = model::behaviour::InterpolationController;
    std::unordered_set<ObjectId> used;
    for (const auto& holder : topology.behaviours().get<domain::index::Sequence>()) {
        if (typeid(*holder) != typeid(Controller)) continue;
        const auto& objects = static_cast<const Controller&>(*holder).object_ids;
        if (objects.empty()) continue;
        const Guid layerId = layers.layers.layerIdByObjId(objects.front());
        for (const auto& object : objects) {
            if (!used.insert(object).second) fail("objId already used");
            if (layers.layers.layerIdByObjId(object) != layerId) fail("wrong layer id");
        }
    }
}

void checkFolders(const Layers& layers) {
    std::unordered_set<Guid> unused;
    for (const auto& [id, folder] : layers.folders) unused.insert(id);
    std::unordered_set<Guid> visited;
    const std::function<void(const Guid&)> visit = [&](const Guid& id) {
        if (!unused.contains(id)) fail("folder already used (1)");
        if (visited.contains(id)) fail("folder already used (2)");
        visited.insert(id);
        unused.erase(id);
        for (const auto& child : layers.folders.at(id).children.get<domain::index::Sequence>()) {
            if (layers.folders.contains(child.id)) visit(child.id);
        }
    };
    visit(layers.root_id);
    if (!unused.empty()) fail("unused folders (1)");
    if (visited.size() != layers.folders.size()) fail("unused folders (2)");
}

void checkCycles(const Layer& layer) {
    for (const auto& cycle : layer.cycles) {
        const Frame first = cycle.first_active_frame_index;
        const Frame last = cycle.last_active_frame_index;
        // A reversed active zone would make every active-position query divide by zero.
        if (last < first) fail("checkCycles: the last active frame is before the first one");
        if (cycle.left_inactive_frame_index != kNoFrame && cycle.left_inactive_frame_index >= first) {
            fail("checkCycles: the left inactive frame is not before the first active one");
        }
        if (cycle.right_inactive_frame_index != kNoFrame && cycle.right_inactive_frame_index <= last) {
            fail("checkCycles: the right inactive frame is not after the last active one");
        }
        for (const auto& other : layer.cycles) {
            if (&other != &cycle && other.leftFrameIndex() <= cycle.rightFrameIndex() &&
                cycle.leftFrameIndex() <= other.rightFrameIndex()) {
                fail("checkCycles: cycles overlap");
            }
        }
        if (!layer.hasKey(cycle.leftFrameIndex(), cycle.rightFrameIndex())) fail("checkCycles: no keys!");
        if (cycle.offset && !layer.isKey(first)) fail("checkCycles: the first active frame is not a key");
    }
}

void checkAnimatedSettings(const Layer& layer, const model::Topology& topology,
                           const std::vector<const model::Setting*>& settings) {
    const auto& sequence = topology.objects().get<domain::index::Sequence>();
    const auto bucketSize = [&](const ObjectId& object) {
        return topology.settings()
            .bucket<domain::index::setting_type_rank_tag>(std::make_pair(model::Setting::Mode::Animation, object))
            .size();
    };
    const SettingsValues& pattern = layer.sections.begin()->second.key.settingsValues;
    for (const auto& [rank, bytes] : pattern) {
        if (rank < 0 || static_cast<std::size_t>(rank) >= sequence.size())
            throw std::out_of_range("random access index");
        const ObjectId object = sequence[static_cast<std::size_t>(rank)].id;
        if (!layer.obj_ids.contains(object)) {
            fail(fmt::format("checkAnimatedSettings: object {} is placed in the wrong storage", to_string(object)));
        }
        if (bucketSize(object) == 0) {
            fail(fmt::format("checkAnimatedSettings: object {} has no animated settings", to_string(object)));
        }
    }
    for (const auto* setting : settings) {
        const auto rank = static_cast<std::int32_t>(model::access::type_rank::get(setting->objectId, topology));
        auto entry = pattern.find(rank);
        if (entry == pattern.end()) {
            fail(fmt::format("checkAnimatedSettings: object {} is not represented in the storage",
                             to_string(setting->objectId)));
        }
        if (model::access::type_rank::get(*setting, topology) >= entry->second.size()) {
            fail(fmt::format("checkAnimatedSettings: setting {} is not represented in the storage",
                             to_string(setting->id)));
        }
        if (entry->second.size() != bucketSize(setting->objectId)) {
            fail("checkAnimatedSettings: not all settings are represented in the storage");
        }
    }
    const auto compare = [&](const SettingsValues& table) {
        if (table.size() != pattern.size())
            fail("checkAnimatedSettings: the animated buckets are not satisfied the objects set");
        for (auto a = table.begin(), b = pattern.begin(); a != table.end(); ++a, ++b) {
            if (a->first != b->first)
                fail("checkAnimatedSettings: the animated buckets are not satisfied the objects set");
            if (a->second.size() != b->second.size()) {
                fail("checkAnimatedSettings: the animated buckets are not satisfied the settings set");
            }
        }
    };
    for (const auto& [frame, section] : layer.sections) compare(section.key.settingsValues);
    for (const auto& [frame, section] : layer.sections) compare(section.interval.settingsValues);
    for (const auto& cycle : layer.cycles) compare(cycle.following_interval.settingsValues);
}

// Where each key velocity belongs once placed: entries that stay, and entries moved in from
// other layers' keys at the same frame.
struct VelocityPlan {
    // Per key: the entries that leave it (missing data, or object on another layer).
    std::unordered_map<const layer::Key*, std::vector<common::GenericId<model::Data>>> leaving;
    // Per key: the entries moved in, in the order they arrive.
    std::unordered_map<const layer::Key*, Velocities> arriving;
};

VelocityPlan planVelocities(const Layers& layers, const model::Topology& topology) {
    VelocityPlan plan;
    const auto& data = topology.data().get<domain::index::byId>();
    struct Moved {
        const layer::Key* target;
        common::GenericId<model::Data> id;
        std::pair<VelocityValue, VelocityValue> value;
    };
    std::vector<Moved> moved;
    for (const auto& [layerId, layer] : layers.layers.layerById) {
        for (const auto& [frame, section] : layer.sections) {
            for (const auto& [id, value] : section.key.velocities) {
                auto found = data.find(id);
                if (found == data.end()) {
                    plan.leaving[&section.key].push_back(id);
                    continue;
                }
                if (layer.obj_ids.contains(found->objectId)) continue;
                plan.leaving[&section.key].push_back(id);
                const Guid holder = layers.layers.layerIdByObjIdOrNull(found->objectId);
                if (holder.isNull()) continue;
                const Layer& target = layers.layers.at(holder);
                if (const auto key = target.sections.find(frame); key != target.sections.end()) {
                    moved.push_back({&key->second.key, id, value});
                }
            }
        }
    }
    for (auto& entry : moved) {
        const auto& own = entry.target->velocities;
        const auto& leaving = plan.leaving[entry.target];
        const bool stays =
            own.contains(entry.id) && std::find(leaving.begin(), leaving.end(), entry.id) == leaving.end();
        auto& arriving = plan.arriving[entry.target];
        if (!stays && !arriving.contains(entry.id)) arriving.emplace(entry.id, std::move(entry.value));
    }
    return plan;
}

void collect(VelocitiesForInterpolator& result, const model::Topology& topology, Frame frame,
             const common::GenericId<model::Data>& id, const std::pair<VelocityValue, VelocityValue>& value) {
    const auto rank = static_cast<int>(model::access::mode_rank::get(id, topology));
    result[{rank, static_cast<int>(frame)}] = value;
}
void checkLayersContent(const Layers& layers, const model::Topology& topology);
}  // namespace

std::uint64_t frames_count(const Layers& layers) {
    std::uint64_t count = 1;
    for (const auto& [id, layer] : layers.layers.layerById) {
        if (!layer.sections.empty()) {
            count = std::max(count, layer.sections.rbegin()->first + 1);
        }
    }
    return count;
}

bool fit_animation_size_by_layers(const Layers& layers, model::Animation_frames& animation) {
    const std::size_t count = Viewer(layers).framesCountWithCycles();
    if (animation.size() == count) {
        return false;
    }
    if (animation.size() > count) {
        animation.erase(animation.begin() + static_cast<std::ptrdiff_t>(count), animation.end());
        return true;
    }
    if (animation.empty()) {
        animation.resize(count);
        return true;
    }
    const model::Data_value_storage last = animation.back();
    animation.insert(animation.end(), count - animation.size(), last);
    return true;
}

void invariant(const Layers& layers, const model::Topology& topology) {
    std::unordered_set<Guid> ids;
    checkIdentity(layers, ids);
    if (layers.folders.empty() && layers.layers.layerById.empty()) fail("empty storage");
    checkTree(layers, ids);
    checkSectionsAndObjects(layers);
    checkControllers(layers, topology);
    checkFolders(layers);
    for (const auto& object : topology.objects().get<domain::index::Sequence>()) {
        if (!layers.layers.hasObjId(object.id)) fail("dummy objects found");
    }
    checkLayersContent(layers, topology);
}

void invariant_of_layers(const Layers& layers, const model::Topology& topology) {
    checkSectionsAndObjects(layers);
    checkControllers(layers, topology);
    checkLayersContent(layers, topology);
}

namespace {
void checkLayersContent(const Layers& layers, const model::Topology& topology) {
    for (const auto& [id, layer] : layers.layers.layerById) checkCycles(layer);

    const auto& objects = topology.objects().get<domain::index::byId>();
    for (const auto& [id, layer] : layers.layers.layerById) {
        for (const auto& object : layer.obj_ids) {
            if (objects.find(object) == objects.end()) {
                fail(fmt::format("object {} of layer '{}' is not in the topology", to_string(object),
                                 layer.header.name));
            }
        }
    }

    // The Animation settings of each layer's objects, in the topology's order.
    std::unordered_map<Guid, std::vector<const model::Setting*>> settingsByLayer;
    for (const auto* setting :
         topology.settings().bucket<model::setting_mode_rank_tag>(model::Setting::Mode::Animation)) {
        const Guid layerId = layers.layers.layerIdByObjIdOrNull(setting->objectId);
        if (!layerId.isNull()) settingsByLayer[layerId].push_back(&static_cast<const model::Setting&>(*setting));
    }
    static const std::vector<const model::Setting*> none;
    for (const auto& [id, layer] : layers.layers.layerById) {
        auto found = settingsByLayer.find(id);
        checkAnimatedSettings(layer, topology, found == settingsByLayer.end() ? none : found->second);
    }
}
}  // namespace

VelocitiesForInterpolator make_velocities_for_interpolator(Layers& layers, const model::Topology& topology) {
    auto plan = planVelocities(layers, topology);
    for (auto& [layerId, layer] : layers.layers.layerById) {
        for (auto& [frame, section] : layer.sections) {
            auto& key = section.key;
            if (auto leaving = plan.leaving.find(&key); leaving != plan.leaving.end()) {
                for (const auto& id : leaving->second) key.velocities.erase(id);
            }
            if (auto arriving = plan.arriving.find(&key); arriving != plan.arriving.end()) {
                key.velocities.merge(arriving->second);
            }
        }
    }
    VelocitiesForInterpolator result;
    for (const auto& [layerId, layer] : layers.layers.layerById) {
        for (const auto& [frame, section] : layer.sections) {
            for (const auto& [id, value] : section.key.velocities) collect(result, topology, frame, id, value);
        }
    }
    return result;
}

VelocitiesForInterpolator collect_velocities_for_interpolator(const Layers& layers, const model::Topology& topology) {
    const auto plan = planVelocities(layers, topology);
    VelocitiesForInterpolator result;
    for (const auto& [layerId, layer] : layers.layers.layerById) {
        for (const auto& [frame, section] : layer.sections) {
            const auto leaving = plan.leaving.find(&section.key);
            for (const auto& [id, value] : section.key.velocities) {
                if (leaving != plan.leaving.end() &&
                    std::find(leaving->second.begin(), leaving->second.end(), id) != leaving->second.end()) {
                    continue;
                }
                collect(result, topology, frame, id, value);
            }
            if (auto arriving = plan.arriving.find(&section.key); arriving != plan.arriving.end()) {
                for (const auto& [id, value] : arriving->second) collect(result, topology, frame, id, value);
            }
        }
    }
    return result;
}

}  // namespace domain::scene::layers::special
