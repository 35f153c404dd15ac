#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
using common::Direction;

namespace {

using PortNode = hu::PortTree::node_type;
using Array = hu::PortTree::vec_type;

const hu::PortTree& treeOf(const hu::RegularFunction& function, Direction side) {
    return side == Direction::In ? function.input : function.output;
}
hu::PortTree& treeOf(hu::RegularFunction& function, Direction side) {
    return side == Direction::In ? function.input : function.output;
}

// Calls visit(path, array) for every array, before the arrays inside its elements.
template <class Visit>
void walkArrays(const PortNode& node, const std::string& path, Visit& visit) {
    if (const auto* children = std::get_if<1>(&node)) {
        for (const auto& child : *children)
            walkArrays(child.node, path.empty() ? child.name : path + "." + child.name, visit);
    } else if (const auto* array = std::get_if<2>(&node)) {
        visit(path, *array);
        for (std::size_t i = 0; i < array->items.size(); ++i) {
            walkArrays(array->items[i], fmt::format("{}[{}]", path, i), visit);
        }
    }
}

const Array* findArray(const hu::PortTree& tree, const std::string& path) {
    const Array* found = nullptr;
    const auto visit = [&](const std::string& p, const Array& array) {
        if (found == nullptr && p == path) found = &array;
    };
    walkArrays(tree.node, std::string{}, visit);
    return found;
}

// Whether name is path followed by "[", a decimal index and "]".
bool isElementOf(const std::string& name, const std::string& path) {
    if (name.size() < path.size() + 3 || name.compare(0, path.size(), path) != 0) return false;
    if (name[path.size()] != '[' || name.back() != ']') return false;
    for (std::size_t i = path.size() + 1; i + 1 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

// The leaf paths of both trees, each with the direction its connections end in.
std::vector<std::pair<hu::AttributeId, Direction>> ports(const hu::RegularFunction& function) {
    std::vector<std::pair<hu::AttributeId, Direction>> result;
    for (const Direction side : {Direction::In, Direction::Out}) {
        for (auto& id : hu::getAttributesRegularFunction(function, side)) result.emplace_back(std::move(id), side);
    }
    return result;
}

}  // namespace

std::vector<std::string> RegularFunction::getVectorAttributesNames(Direction side) const {
    std::vector<std::string> names;
    const auto visit = [&](const std::string& path, const Array&) { names.push_back(path); };
    walkArrays(treeOf(regularFunction(), side).node, std::string{}, visit);
    return names;
}

std::vector<std::string> RegularFunction::getVectorInputsName() const {
    return getVectorAttributesNames(Direction::In);
}

std::vector<std::string> RegularFunction::getVectorOutputsName() const {
    return getVectorAttributesNames(Direction::Out);
}

std::int32_t RegularFunction::sizeOfVector(const std::string& path, Direction side) const {
    const Array* array = findArray(treeOf(regularFunction(), side), path);
    if (array == nullptr) {
        throw std::runtime_error(fmt::format("Path with name {} doesn't exist in the description structure", path));
    }
    return static_cast<std::int32_t>(array->items.size());
}

std::int32_t RegularFunction::sizeOfVectorsInputs(const std::string& path) const {
    return sizeOfVector(path, Direction::In);
}

std::int32_t RegularFunction::sizeOfVectorsOutputs(const std::string& path) const {
    return sizeOfVector(path, Direction::Out);
}

std::vector<std::shared_ptr<RegularFunctionAttribute>> RegularFunction::getVectorAttributes(const std::string& path,
                                                                                            Direction side) const {
    auto* editor = this->editor();
    std::vector<std::shared_ptr<RegularFunctionAttribute>> result;
    const Array* array = findArray(treeOf(regularFunction(), side), path);
    if (array == nullptr) return result;
    result.reserve(array->items.size());
    for (std::size_t i = 0; i < array->items.size(); ++i) {
        result.push_back(std::make_shared<RegularFunctionAttribute>(
            hu::RegularFunctionAttributeId{funcId_, fmt::format("{}[{}]", path, i)}, side, editor));
    }
    return result;
}

void RegularFunction::editPorts(const std::function<void(hu::RegularFunction&)>& change) {
    auto& graph = ed().update();
    const auto before = ports(regularFunction());
    graph.modify(funcId_, change);
    // A rebuilt array may also have reset the arrays nested in its elements: every port that
    // is gone loses its connections, whichever array held it.
    // An input and an output may share a path, so a port is its path and its side.
    std::unordered_set<hu::AttributeId, hu::AttributeIdHash> kept[2];
    for (auto& [id, side] : ports(regularFunction())) kept[side == Direction::In].insert(std::move(id));
    for (const auto& [id, side] : before) {
        if (!kept[side == Direction::In].contains(id)) graph.removeConnectionsWithAttribute(id, side);
    }
}

void RegularFunction::resizeVector(std::uint64_t count, const std::string& path, Direction side) {
    editPorts([&](hu::RegularFunction& f) { hu::resize_vector(treeOf(f, side), f, path, count); });
}

void RegularFunction::resizeVectorInputs(std::uint64_t count, const std::string& path) {
    resizeVector(count, path, Direction::In);
}

void RegularFunction::resizeVectorOutputs(std::uint64_t count, const std::string& path) {
    resizeVector(count, path, Direction::Out);
}

std::shared_ptr<RegularFunctionAttribute> RegularFunction::increaseVector(const std::string& path, Direction side) {
    int added = 0;
    editPorts([&](hu::RegularFunction& f) { added = hu::increase_vector(treeOf(f, side), f, path); });
    return std::make_shared<RegularFunctionAttribute>(
        hu::RegularFunctionAttributeId{funcId_, fmt::format("{}[{}]", path, added)}, side, editor());
}

void RegularFunction::decreaseVector(const std::string& path, Direction side) {
    editPorts([&](hu::RegularFunction& f) { hu::decrease_vector(treeOf(f, side), f, path); });
}

void RegularFunction::removeAttribute(const std::shared_ptr<RegularFunctionAttribute>& attribute) {
    const Direction side = attribute->direction();
    const std::string name = attribute->name();
    const auto refuse = [&](const char* text) {
        return std::runtime_error(fmt::format(fmt::runtime(text), name, fullName()));
    };
    std::string vector;
    bool found = false;
    if (attribute->originId().function_id == funcId_) {
        for (const auto& path : getVectorAttributesNames(side)) {
            if (isElementOf(name, path)) {
                vector = path;
                found = true;
                break;
            }
        }
    }
    if (!found) throw refuse("Couldn't remove attribute {} in regular function {}");
    attribute->disconnect();
    std::vector<Attributes> saved;
    for (const auto& element : getVectorAttributes(vector, side)) {
        if (element->name() == name) continue;
        auto joined = element->connectedAttributes();
        for (const auto& other : joined) other->disconnect(element);
        saved.push_back(std::move(joined));
    }
    decreaseVector(vector, side);
    const auto elements = getVectorAttributes(vector, side);
    if (elements.size() != saved.size()) {
        throw refuse("Occurs error while removing attribute {} in regular function {}");
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (const auto& other : saved[i]) elements[i]->connect(other);
    }
}

}  // namespace domain::update_editor
