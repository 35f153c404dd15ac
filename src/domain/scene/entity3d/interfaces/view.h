#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <Eigen/Core>

#include "domain/scene/entity3d/entity3d_id.h"

namespace domain::scene::entity3d::interfaces {

// The value of one field of a tool object: bool, int, float, Guid, Vector3f or string.
using FieldValue = std::variant<bool, int, float, Guid, Eigen::Vector3f, std::string>;

namespace view {

// One editable field of a tool object.
struct Field {
    // Key of setFieldValue/fieldValue and label of the property item.
    std::string name;
    // When not empty and the value is an int, the field is shown as a choice.
    std::string enumeration;
    // The item's description text.
    std::string description;
    // The item cannot be edited.
    bool readOnly = false;
    // Handed to numeric property items.
    std::int32_t parameter = 0;
    // Edits run as an entity-access operation over the selected frames.
    bool animated = false;
};

// One node of a processor's object tree; copied deeply.
struct Object {
    // The object's name; also its path segment.
    std::string name;
    // The object's type name.
    std::string type;
    // A third text, filled by the tool.
    std::string text;
    // The object's id; tool objects carry a non-null Tool_object_id.
    Entity3d_id id;
    // The object's editable fields.
    std::vector<Field> fields;
    // Sub-objects in display order.
    std::vector<Object> children;
    // Opaque bytes, copied with the object.
    std::vector<std::uint8_t> payload;
};

}  // namespace view

// The subtree of root whose node carries id (depth first, a node before its children);
// an empty object (null id) when none does.
view::Object getViewObject(const Entity3d_id& id, const view::Object& root);

}  // namespace domain::scene::entity3d::interfaces
