#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processor.h"

namespace entity_test {

using domain::scene::Entity3d_id;
using domain::scene::Tool_object_id;
namespace ifc = domain::scene::entity3d::interfaces;

// The objects of a test tool: what the processor answers for each of them. The processor
// reads this record at call time, so tests may change it after registration.
struct ToolObject {
    bool selectable = true;
    // Braced defaults let designated initializers leave these out.
    std::string type{};
    std::optional<domain::scene::model::CustomSelectionPolicy> policy{};
    Entity3d_id parent{};
    std::vector<Entity3d_id> selectionParents{};
    Eigen::Vector3f position = Eigen::Vector3f::Zero();
    // Added to the position per frame.
    Eigen::Vector3f velocity = Eigen::Vector3f::Zero();
    // Euler angles of the global rotation.
    Eigen::Vector3f angles = Eigen::Vector3f::Zero();
    common::Vector3b rotateLocks = common::Vector3b::Constant(false);
};

struct ToolObjects {
    using Object = ToolObject;
    std::unordered_map<Entity3d_id, Object> objects;
    bool answersPolicy = true;
    bool answersPosition = true;

    Entity3d_id add(Object o = {}) {
        const Entity3d_id id = Tool_object_id(Guid::generateGuid());
        objects.emplace(id, std::move(o));
        return id;
    }

    domain::scene::entity3d::Processor processor() {
        domain::scene::entity3d::Processor p;
        p.registerInterface<ifc::Identity>().get<ifc::Identity::contains>() = [this](const Entity3d_id& id) {
            return objects.count(id) > 0;
        };
        auto& selection = p.registerInterface<ifc::Selection>();
        selection.get<ifc::Selection::isSelectable>() = [this](const Entity3d_id& id) {
            return objects.at(id).selectable;
        };
        selection.get<ifc::Selection::selectionType>() = [this](const Entity3d_id& id) { return objects.at(id).type; };
        if (answersPolicy) {
            selection.get<ifc::Selection::customSelectionPolicy>() = [this](const Entity3d_id& id) {
                return objects.at(id).policy.value_or(domain::scene::model::CustomSelectionPolicy::Default);
            };
        }
        p.registerInterface<ifc::Hierarchy>().get<ifc::Hierarchy::parent>() = [this](const Entity3d_id& id) {
            return objects.at(id).parent;
        };
        auto& selectionHierarchy = p.registerInterface<ifc::SelectionHierarchy>();
        selectionHierarchy.get<ifc::SelectionHierarchy::selectionParents>() = [this](const Entity3d_id& id) {
            const auto& o = objects.at(id);
            auto parents = o.selectionParents;
            if (!domain::scene::is_null(o.parent)) parents.push_back(o.parent);
            return parents;
        };
        auto& transform = p.registerInterface<ifc::Transform>();
        if (answersPosition) {
            transform.get<ifc::Transform::position>() = [this](const Entity3d_id& id, unsigned long frame) {
                const auto& o = objects.at(id);
                return Eigen::Vector3f(o.position + o.velocity * static_cast<float>(frame));
            };
        }
        transform.get<ifc::Transform::rotation>() = [this](const Entity3d_id& id, unsigned long) {
            return math::Rotation(objects.at(id).angles);
        };
        p.registerInterface<ifc::Locks>().get<ifc::Locks::rotateLocks>() = [this](const Entity3d_id& id) {
            return objects.at(id).rotateLocks;
        };
        return p;
    }
};

}  // namespace entity_test
