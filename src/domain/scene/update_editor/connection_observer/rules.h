#pragma once

#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::update_editor {
class UpdateEditor;
namespace detail {
// Runs the rule of the two ids' kinds on exactly these ids; a refusal throws
// std::runtime_error.
void checkRule(UpdateEditor& editor, const hierarchy_update::Connection& connection);
}  // namespace detail
}  // namespace domain::update_editor
