#include "domain/scene/entity3d/interfaces/view.h"

namespace domain::scene::entity3d::interfaces {

namespace {

const view::Object* findNode(const Entity3d_id& id, const view::Object& node) {
    if (node.id == id) return &node;
    for (const auto& child : node.children) {
        const view::Object* found = findNode(id, child);
        // A match on a null id deeper down counts as not found.
        if (found && !is_null(found->id)) return found;
    }
    return nullptr;
}

}  // namespace

view::Object getViewObject(const Entity3d_id& id, const view::Object& root) {
    const view::Object* found = findNode(id, root);
    return found ? *found : view::Object{};
}

}  // namespace domain::scene::entity3d::interfaces
