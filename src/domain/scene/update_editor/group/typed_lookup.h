#pragma once

// Typed lookups of Group; included at the end of group.h.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace domain::update_editor {

namespace detail {
// Fills result when the visited node is a T; every other kind leaves it empty.
template <class T>
class CastVisitor : public NodeVisitor {
public:
    CastVisitor(const std::shared_ptr<Node>& node, std::shared_ptr<T>& result) : node_(node), result_(result) {}
    using NodeVisitor::visit;
    void visit(T* typed) override { result_ = std::shared_ptr<T>(node_, typed); }

private:
    const std::shared_ptr<Node>& node_;
    std::shared_ptr<T>& result_;
};
}  // namespace detail

template <class T>
std::shared_ptr<T> Group::nodePtrCastTo(const std::shared_ptr<Node>& node) {
    std::shared_ptr<T> result;
    if (node) node->accept(detail::CastVisitor<T>(node, result));
    return result;
}

template <class T>
std::shared_ptr<T> Group::nodeWithType(const std::string& name) const {
    auto typed = nodePtrCastTo<T>(node(name));
    if (!typed) throw std::runtime_error(std::string("Node is not a type ") + typeid(T).name());
    return typed;
}

template <class T>
std::shared_ptr<T> Group::nodeWithTypeDeep(const std::string& name) const {
    for (const auto& found : nodesDeep(name)) {
        if (auto typed = nodePtrCastTo<T>(found)) return typed;
    }
    return {};
}

}  // namespace domain::update_editor
