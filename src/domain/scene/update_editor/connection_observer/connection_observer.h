#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/direction.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::update_editor {

class UpdateEditor;

// Decides whether a new connection of the rig graph may be made: both ends are resolved
// through group pins to their leaves and every pair is judged by the rule of its two kinds.
class ConnectionObserver {
public:
    explicit ConnectionObserver(UpdateEditor& editor) : editor_(&editor) {}

    // While set, checkConnection checks nothing.
    void suppressCheck(bool suppress) const { suppressed_ = suppress; }
    bool isSuppressed() const { return suppressed_; }
    // Throws std::runtime_error with the refusing rule's message.
    void checkConnection(const hierarchy_update::Connection& connection) const;
    // The rule of the two ids' kinds on exactly these ids.
    void checkSides(const hierarchy_update::Connection& connection) const;
    // The first attribute that is not a pin feeding source (source itself when not a pin).
    std::optional<hierarchy_update::AttributeId> getLeftLeaf(const hierarchy_update::AttributeId& source) const;
    // Every attribute that is not a pin reached from destination (itself when not a pin).
    std::vector<hierarchy_update::AttributeId> getRightLeafs(const hierarchy_update::AttributeId& destination) const;
    // The value type index (or setting type) the attribute carries; -1 none found, -2 when a
    // pin leads to leaves of different types.
    int getDataIndex(const hierarchy_update::AttributeId& attribute) const;
    int getRegularFunctionAttributeDataIndex(const hierarchy_update::RegularFunctionAttributeId& id,
                                             common::Direction direction) const;
    int getSettingFunctionAttributeDataIndex(const hierarchy_update::SettingFunctionAttributeId& id,
                                             common::Direction direction) const;

private:
    UpdateEditor* editor_;
    mutable bool suppressed_ = false;
};

// The value type index of a function port, -1 when the function has no such port.
int getRegFuncAttributeDataIndex(const scene::model::Topology& topology,
                                 const hierarchy_update::RegularFunctionAttributeId& id, common::Direction direction);
// The setting type of a setting function port (0 bool, 1 int), -1 out of range.
int getSettFuncAttributeDataIndex(const scene::model::Topology& topology,
                                  const hierarchy_update::SettingFunctionAttributeId& id, common::Direction direction);
// The name of a value type index in messages ("int" below 0, "Vector3b" above 10).
std::string valueTypeName(int index);
// The name of a setting type in messages: "bool" for 0, "int" otherwise.
const char* settingTypeName(int type);
// The name of an attribute id kind in refusals by type names.
const char* attributeKindName(std::size_t kind);

}  // namespace domain::update_editor
