#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/update_editor/hierarchy_update/elements.h"

namespace domain::hierarchy_update {

namespace {

using Node = PortTree::node_type;
using Array = PortTree::vec_type;

std::size_t nodeCount(const Node& node) {
    if (const auto* children = std::get_if<1>(&node)) {
        std::size_t total = 1;
        for (const auto& child : *children) total += nodeCount(child.node);
        return total;
    }
    if (const auto* array = std::get_if<2>(&node)) {
        std::size_t total = 1;
        for (const auto& item : array->items) total += nodeCount(item);
        return total;
    }
    return 1;
}

std::size_t elementCount(const Array& array) {
    return array.element ? nodeCount(*array.element) : 1;
}

[[noreturn]] void tooLarge(std::size_t count, const std::string& path) {
    throw std::runtime_error(fmt::format("Array size {} at {} exceeds the limit", count, path));
}

void checkCount(std::size_t count, const std::string& path) {
    if (count > kMaxArraySize) tooLarge(count, path);
}

Array* findArray(PortTree& tree, const std::string& path) {
    Array* found = nullptr;
    scene::rig_node::DFS_visit_arrays(tree, [&](const std::string& p, Array& array) {
        if (found == nullptr && p == path) found = &array;
    });
    return found;
}

void rebuild(Array& array, std::size_t count) {
    // Built before the old list goes, so a failure leaves the array as it was.
    std::vector<Node> items(count, array.element ? *array.element : Node{});
    array.items.swap(items);
}

// One array to rebuild: where it is, and its count before and after.
struct Change {
    PortTree* tree;
    std::string path;
    std::size_t before;
    std::size_t after;
};

template <class Rule>
int unionOperationByVector(PortTree& tree, RegularFunction& function, const std::string& path, Rule rule) {
    Array* named = findArray(tree, path);
    if (named == nullptr) {
        throw std::runtime_error(fmt::format("Path with name {} doesn't exist in the description structure", path));
    }
    std::vector<Change> changes{{&tree, path, named->items.size(), rule(named->items.size(), path)}};
    if (&tree != &function.output) {
        const auto& registry = scene::rig_node::library::Dependency::instance();
        const auto type = registry.find(function.function_name);
        if (type != registry.end()) {
            const auto arrays = type->second.find(path);
            if (arrays != type->second.end()) {
                for (const auto& [dependentPath, inInputs] : arrays->second) {
                    PortTree& side = inInputs ? function.input : function.output;
                    if (Array* dependent = findArray(side, dependentPath)) {
                        const std::size_t count = dependent->items.size();
                        changes.push_back({&side, dependentPath, count, rule(count, dependentPath)});
                    }
                }
            }
        }
    }
    // Every count and the size of every tree are checked before anything changes.
    std::vector<std::pair<PortTree*, std::size_t>> totals;
    for (const auto& change : changes) {
        checkCount(change.after, change.path);
        auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == change.tree; });
        if (it == totals.end()) it = totals.insert(totals.end(), {change.tree, nodeCount(change.tree->node)});
        const Array& array = *findArray(*change.tree, change.path);
        std::size_t old = 0;
        for (const auto& item : array.items) old += nodeCount(item);
        it->second = it->second - old + change.after * elementCount(array);
        if (it->second > kMaxTreeNodes) tooLarge(change.after, change.path);
    }
    for (const auto& change : changes) {
        if (Array* array = findArray(*change.tree, change.path)) rebuild(*array, change.after);
    }
    return static_cast<int>(changes.front().before);
}

setting_node::Description::Input& arrayInput(SettingInputs& inputs, std::size_t position) {
    if (position >= inputs.size()) {
        throw std::runtime_error(
            fmt::format("Attribute with index {} doesn't exist in the description structure", position));
    }
    auto& input = inputs[position];
    if (input.array_size < 0) {
        throw std::runtime_error(fmt::format("Attribute with index {} doesn't resizable", position));
    }
    return input;
}

bool isVectorInput(const setting_node::Description::Input& input) {
    return input.type.index() >= 2;
}

bool isPathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '[' ||
           c == ']' || c == '.';
}

}  // namespace

void resize_vector(PortTree& tree, RegularFunction& function, const std::string& path, std::size_t count) {
    unionOperationByVector(tree, function, path, [count](std::size_t, const std::string&) { return count; });
}

int increase_vector(PortTree& tree, RegularFunction& function, const std::string& path) {
    return unionOperationByVector(tree, function, path, [](std::size_t n, const std::string&) { return n + 1; });
}

int decrease_vector(PortTree& tree, RegularFunction& function, const std::string& path) {
    return unionOperationByVector(tree, function, path, [](std::size_t n, const std::string& at) {
        if (n == 0) throw std::length_error(fmt::format("Array at {} has no element to remove", at));
        return n - 1;
    });
}

void resize_input_vector(SettingInputs& inputs, std::size_t position, std::size_t count) {
    auto& input = arrayInput(inputs, position);
    checkCount(count, input.name);
    input.array_size = static_cast<std::int32_t>(count);
}

std::uint32_t increase_input_vector(SettingInputs& inputs, std::size_t position) {
    auto& input = arrayInput(inputs, position);
    const auto before = static_cast<std::uint32_t>(input.array_size);
    checkCount(before + std::size_t{1}, input.name);
    input.array_size = static_cast<std::int32_t>(before + 1);
    return before;
}

void decrease_input_vector(SettingInputs& inputs, std::size_t position) {
    auto& input = arrayInput(inputs, position);
    if (input.array_size == 0) {
        throw std::length_error(fmt::format("Attribute with index {} has no element to remove", position));
    }
    --input.array_size;
}

bool check_on_vector(const PortTree& tree) {
    struct Walk {
        static bool has(const Node& node) {
            if (node.index() == 2) return true;
            if (const auto* children = std::get_if<1>(&node)) {
                for (const auto& child : *children) {
                    if (has(child.node)) return true;
                }
            }
            return false;
        }
    };
    return Walk::has(tree.node);
}

std::pair<std::string, std::size_t> parseToPathAndSize(const std::string& entry) {
    // The same split as the pattern ^([\w\[\]\.]+)_is_([0-9]+)$: the count is the trailing
    // run of digits, which "_is_" must precede.
    const auto wrong = [&]() { return std::runtime_error(fmt::format("String: {} has the wrong format", entry)); };
    std::size_t digits = entry.size();
    while (digits > 0 && entry[digits - 1] >= '0' && entry[digits - 1] <= '9') --digits;
    constexpr std::string_view separator = "_is_";
    if (digits == entry.size() || digits <= separator.size() ||
        std::string_view(entry).substr(digits - separator.size(), separator.size()) != separator) {
        throw wrong();
    }
    const std::size_t pathEnd = digits - separator.size();
    for (std::size_t i = 0; i < pathEnd; ++i) {
        if (!isPathChar(entry[i])) throw wrong();
    }
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(entry.data() + digits, entry.data() + entry.size(), count);
    if (error == std::errc::result_out_of_range) throw std::out_of_range(fmt::format("Array size of {}", entry));
    if (error != std::errc() || end != entry.data() + entry.size()) throw wrong();
    return {entry.substr(0, pathEnd), count};
}

void resizeVectors(PortTree& tree, ArraySizes sizes) {
    const auto incompatible = [] {
        return std::runtime_error("Description has an incompatible structure with the array format");
    };
    std::size_t total = nodeCount(tree.node);
    scene::rig_node::DFS_visit_arrays(tree, [&](const std::string& path, Array& array) {
        if (sizes.empty() || sizes.front().first != path) throw incompatible();
        const std::size_t count = sizes.front().second;
        sizes.pop_front();
        if (count == 0) return;
        checkCount(count, path);
        // Checked before building, so that nested counts cannot multiply into a huge tree.
        total += count * elementCount(array);
        if (total > kMaxTreeNodes) tooLarge(count, path);
        rebuild(array, count);
    });
    if (!sizes.empty()) throw incompatible();
}

void resizeInputVectors(SettingInputs& inputs, ArraySizes sizes) {
    const auto incompatible = [] {
        return std::runtime_error("Setting description has an incompatible structure with the array format");
    };
    for (auto& input : inputs) {
        if (!isVectorInput(input)) continue;
        if (sizes.empty() || sizes.front().first != input.name) throw incompatible();
        const std::size_t count = sizes.front().second;
        sizes.pop_front();
        if (count == 0) continue;
        checkCount(count, input.name);
        input.array_size = static_cast<std::int32_t>(count);
    }
    if (!sizes.empty()) throw incompatible();
}

std::vector<std::string> arrayEntries(const PortTree& tree) {
    std::vector<std::string> entries;
    // The walk takes a modifiable tree; this one only reads.
    scene::rig_node::DFS_visit_arrays(const_cast<PortTree&>(tree), [&](const std::string& path, const Array& array) {
        entries.push_back(fmt::format("{}_is_{}", path, array.items.size()));
    });
    return entries;
}

std::vector<std::string> arrayEntries(const SettingInputs& inputs) {
    std::vector<std::string> entries;
    for (const auto& input : inputs) {
        if (isVectorInput(input)) {
            entries.push_back(fmt::format("{}_is_{}", input.name, static_cast<std::uint32_t>(input.array_size)));
        }
    }
    return entries;
}

}  // namespace domain::hierarchy_update
