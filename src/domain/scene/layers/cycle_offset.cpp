#include "domain/scene/layers/cycle_offset.h"

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <variant>

#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/center_of_mass.h"
#include "domain/scene/model/behaviours/custom_transform_data.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/joint_extra_attributes.h"
#include "domain/scene/model/behaviours/pivot_customization.h"
#include "domain/scene/model/behaviours/rig_info.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::layers {

namespace {
using model::Topology;
using ObjectId = common::GenericId<model::ModelObject>;
using DataId = common::GenericId<model::Data>;
namespace bh = model::behaviour;

constexpr std::uint64_t kVector3Type = 3;
constexpr std::uint64_t kRotationType = 5;

template <class T>
const T* find(const ObjectId& object, const Topology& topology) {
    const auto& index = topology.behaviours().get<domain::index::byTypeAndObjectId>();
    auto found = index.find(std::make_pair(std::type_index(typeid(T)), object));
    return found == index.end() ? nullptr : static_cast<const T*>(&**found);
}

bool isRigJoint(const ObjectId& object, const Topology& topology) {
    if (find<bh::Joint>(object, topology) == nullptr) {
        return false;
    }
    const auto& byType = topology.behaviours().get<domain::index::byType>();
    auto [first, last] = byType.equal_range(std::type_index(typeid(bh::RigInfo)));
    if (first == last || model::access::behaviour::get<bh::Basic>(object, topology).parent.isNull()) {
        return false;
    }
    for (auto it = first; it != last; ++it) {
        const auto& joints = static_cast<const bh::RigInfo&>(**it).related_joints;
        if (std::find(joints.begin(), joints.end(), object) != joints.end()) {
            return true;
        }
    }
    return false;
}

bool hasGlobalPosition(const ObjectId& object, const Topology& topology) {
    const auto* transform = find<bh::Transform>(object, topology);
    return transform != nullptr && !transform->global_position.isNull();
}

// A jointType of 0 (unset counts as 0) stops the climb above a joint chain's start.
bool stopsClimb(const ObjectId& parent, const Topology& topology, const model::Data_value_storage& statics) {
    const auto* extra = find<bh::JointExtraAttributes>(parent, topology);
    if (extra == nullptr) {
        return false;
    }
    if (extra->jointType.isNull()) {
        return true;
    }
    const auto rank = model::access::type_rank::get(extra->jointType, topology);
    return model::values<int>(statics).at(rank) == 0;
}

ObjectId rootOf(const ObjectId& candidate, const Topology& topology, const model::Data_value_storage& statics) {
    ObjectId current = candidate;
    std::unordered_set<ObjectId> visited{current};
    while (true) {
        const ObjectId parent = model::access::behaviour::get<bh::Basic>(current, topology).parent;
        if (parent.isNull() || !hasGlobalPosition(parent, topology) || stopsClimb(parent, topology, statics) ||
            !visited.insert(parent).second) {
            return current;
        }
        current = parent;
    }
}

std::int32_t rankOf(const DataId& data, const Topology& topology) {
    return data.isNull() ? -1 : static_cast<std::int32_t>(model::access::type_rank::get(data, topology));
}

// Only Animation data join: every reader of the record takes its data ranks as Animation ranks.
void map(std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>>& mapping, const DataId& data,
         std::pair<std::int32_t, std::int32_t> ranks, const Topology& topology) {
    if (data.isNull()) {
        return;
    }
    const auto& byId = topology.data().get<domain::index::byId>();
    auto found = byId.find(data);
    if (found == byId.end() || found->mode != model::Data::Mode::Animation) {
        return;
    }
    mapping[static_cast<std::int32_t>(model::access::mode_rank::get(data, topology))] = ranks;
}
}  // namespace

void createCycleOffset(const Topology& topology, const model::Data_value_storage& statics, const Layer& layer,
                       Cycle& cycle) {
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> mapping;
    for (const auto& object : layer.obj_ids) {
        if (!hasGlobalPosition(object, topology) || find<bh::CenterOfMass>(object, topology) != nullptr ||
            find<bh::RigidBody>(object, topology) != nullptr || isRigJoint(object, topology)) {
            continue;
        }
        const ObjectId root = rootOf(object, topology, statics);
        const auto& rootTransform = *find<bh::Transform>(root, topology);
        const auto* rootPivot = find<bh::PivotCustomization>(root, topology);
        const std::pair global{rankOf(rootTransform.global_position, topology),
                               rootPivot != nullptr ? rankOf(rootPivot->rotation, topology)
                                                    : rankOf(rootTransform.global_rotation, topology)};
        const auto& transform = *find<bh::Transform>(object, topology);
        const auto* custom = find<bh::CustomTransformData>(object, topology);
        if (custom == nullptr) {
            map(mapping, transform.global_position, global, topology);
            map(mapping, transform.global_rotation, global, topology);
        } else {
            for (const auto& data : custom->global_position) {
                map(mapping, data, global, topology);
            }
        }
        if (root != object) {
            continue;
        }
        auto local = global;
        if (!rootTransform.local_position.isNull() && !rootTransform.local_rotation.isNull()) {
            local = {rankOf(rootTransform.local_position, topology),
                     rootPivot != nullptr ? rankOf(rootPivot->rotation, topology)
                                          : rankOf(rootTransform.local_rotation, topology)};
        }
        if (custom == nullptr) {
            map(mapping, transform.local_position, local, topology);
            map(mapping, transform.local_rotation, local, topology);
        } else {
            const auto& byId = topology.data().get<domain::index::byId>();
            for (const auto& data : custom->local_data) {
                auto found = byId.find(data);
                if (found != byId.end() && (found->type == kVector3Type || found->type == kRotationType)) {
                    map(mapping, data, local, topology);
                }
            }
        }
    }

    if (!cycle.offset) {
        cycle.offset = std::make_shared<interpolation::Offset>();
    }
    auto& offset = *cycle.offset;
    offset.data_ranks.clear();
    offset.position_ranks.clear();
    offset.rotation_ranks.clear();
    for (const auto& [data, ranks] : mapping) {
        offset.data_ranks.push_back(data);
        offset.position_ranks.push_back(ranks.first);
        offset.rotation_ranks.push_back(ranks.second);
    }
    offset.base_positions.clear();
    offset.position_deltas.clear();
    offset.rotation_deltas.clear();
}

void setCycleOffsetMask(Cycle& cycle, interpolation::Offset_mask mask) {
    cycle.offset->offset_mask = mask;
}

}  // namespace domain::scene::layers
