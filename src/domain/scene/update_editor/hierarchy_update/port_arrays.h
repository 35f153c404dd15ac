#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "domain/scene/rig_node/tree.h"
#include "domain/scene/setting_node/description.h"

namespace domain::hierarchy_update {

struct RegularFunction;

using PortTree = scene::rig_node::tree<scene::rig_node::Leaf>;
using SettingInputs = std::vector<setting_node::Description::Input>;
// (array path or setting input name, element count), in the order the arrays are met.
using ArraySizes = std::deque<std::pair<std::string, std::size_t>>;

// Largest element count of one array, and of all nodes of one port tree: counts come from
// files and scripts, and each element costs a copy of the array's element shape.
inline constexpr std::size_t kMaxArraySize = 65535;
inline constexpr std::size_t kMaxTreeNodes = std::size_t{1} << 20;

// Rebuilds the array at path of tree (function's input or output tree) with count copies of
// its element shape; when tree is not the output tree, the arrays that the dependency
// registry ties to path get count too. Throws std::runtime_error for a path naming no array
// or a count over the limits, changing nothing.
void resize_vector(PortTree& tree, RegularFunction& function, const std::string& path, std::size_t count);
// Appends one element (each dependent grows by one from its own count); returns the index of
// the added element.
int increase_vector(PortTree& tree, RegularFunction& function, const std::string& path);
// Removes the last element (each dependent shrinks by one); returns the count before.
// Throws std::length_error, changing nothing, when the array or a dependent is empty.
int decrease_vector(PortTree& tree, RegularFunction& function, const std::string& path);

// The same for the array input at position of a setting function. Throw std::runtime_error
// for a position past the end, a scalar input or a count over the limit.
void resize_input_vector(SettingInputs& inputs, std::size_t position, std::size_t count);
// Returns the count before, the index of the added element.
std::uint32_t increase_input_vector(SettingInputs& inputs, std::size_t position);
// Throws std::length_error, the count staying 0, for an empty array.
void decrease_input_vector(SettingInputs& inputs, std::size_t position);

// Whether tree holds at least one array port.
bool check_on_vector(const PortTree& tree);
// "{path}_is_{count}" to its parts; std::runtime_error "String: {} has the wrong format".
std::pair<std::string, std::size_t> parseToPathAndSize(const std::string& entry);
// Gives the arrays of tree, in walk order, the counts of sizes (a count of 0 keeps the
// array as described). Throws std::runtime_error when sizes do not fit the tree's arrays
// or exceed the limits; the arrays reached before keep their counts.
void resizeVectors(PortTree& tree, ArraySizes sizes);
// The same for the array inputs of a setting function, matched by name.
void resizeInputVectors(SettingInputs& inputs, ArraySizes sizes);

// The array-size entries of tree in walk order ("{path}_is_{count}").
std::vector<std::string> arrayEntries(const PortTree& tree);
// The array-size entries of the array inputs, by name.
std::vector<std::string> arrayEntries(const SettingInputs& inputs);

}  // namespace domain::hierarchy_update
