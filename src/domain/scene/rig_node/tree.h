#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene::model {
struct Data;
}

namespace domain::scene::rig_node {

// One scalar port: the data it reads or writes and its value type.
struct Leaf {
    // The bound data; null in a description and in an unbound instance.
    common::GenericId<model::Data> id;
    // Index of the port's value type in the scene's value list (bool 0 ... Vector3b 10).
    std::size_t type = 0;

    friend bool operator==(const Leaf&, const Leaf&) = default;
};

// The port tree of a rig node: a port, a named group of subtrees, or an array.
template <class L>
struct tree {
    struct vec_type;
    // 0: one port; 1: a list of named subtrees (every root is one); 2: an array port.
    using node_type = std::variant<L, std::vector<tree>, vec_type>;

    // An array port: the shape of one element, shared by copies, and the elements themselves.
    struct vec_type {
        // A leaf for an array of ports, a list for an array of groups.
        std::shared_ptr<const node_type> element;
        // One node per element in index order, each shaped like element; empty in a description.
        std::vector<node_type> items;

        friend bool operator==(const vec_type& a, const vec_type& b) {
            const bool same_element = a.element == b.element || (a.element && b.element && *a.element == *b.element);
            return same_element && a.items == b.items;
        }
    };

    // The member name of the port or group; empty at a root.
    std::string name;
    node_type node;

    friend bool operator==(const tree&, const tree&) = default;
};

namespace detail {
template <class L>
void flatten_into(const typename tree<L>::node_type& node, std::vector<L>& out) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        out.push_back(*leaf);
    } else if (const auto* children = std::get_if<1>(&node)) {
        for (const auto& child : *children) flatten_into<L>(child.node, out);
    } else {
        for (const auto& item : std::get<2>(node).items) flatten_into<L>(item, out);
    }
}

template <class L, class Visit>
void dfs_visit(const typename tree<L>::node_type& node, const std::string& path, Visit& visit) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        visit(path, *leaf);
    } else if (const auto* children = std::get_if<1>(&node)) {
        for (const auto& child : *children) {
            dfs_visit<L>(child.node, path.empty() ? child.name : path + "." + child.name, visit);
        }
    } else {
        const auto& items = std::get<2>(node).items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            dfs_visit<L>(items[i], path + "[" + std::to_string(i) + "]", visit);
        }
    }
}

template <class L, class Visit>
void dfs_visit_mutable(typename tree<L>::node_type& node, const std::string& path, Visit& visit) {
    if (auto* leaf = std::get_if<0>(&node)) {
        visit(path, *leaf);
    } else if (auto* children = std::get_if<1>(&node)) {
        for (auto& child : *children) {
            dfs_visit_mutable<L>(child.node, path.empty() ? child.name : path + "." + child.name, visit);
        }
    } else {
        auto& items = std::get<2>(node).items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            dfs_visit_mutable<L>(items[i], path + "[" + std::to_string(i) + "]", visit);
        }
    }
}

template <class L, class Visit>
void dfs_visit_arrays(typename tree<L>::node_type& node, const std::string& path, Visit& visit) {
    if (auto* children = std::get_if<1>(&node)) {
        for (auto& child : *children) {
            dfs_visit_arrays<L>(child.node, path.empty() ? child.name : path + "." + child.name, visit);
        }
    } else if (auto* array = std::get_if<2>(&node)) {
        visit(path, *array);
        // The callback may have rebuilt the list: walk it as it stands now.
        for (std::size_t i = 0; i < array->items.size(); ++i) {
            dfs_visit_arrays<L>(array->items[i], path + "[" + std::to_string(i) + "]", visit);
        }
    }
}
}  // namespace detail

// The leaves of t in depth-first order.
template <class L>
std::vector<L> flatten(const tree<L>& t) {
    std::vector<L> out;
    detail::flatten_into<L>(t.node, out);
    return out;
}

// Calls visit(path, leaf) for every leaf of t, depth first in stored order. A child of a
// list is named "{parent}.{name}" (its name alone under a root), element i of an array
// "{parent}[{i}]"; the root's own name is not part of any path.
template <class L, class Visit>
void DFS_visit(const tree<L>& t, Visit&& visit) {
    detail::dfs_visit<L>(t.node, std::string{}, visit);
}

// DFS_visit over a modifiable tree: visit(path, leaf&) may rewrite each leaf.
template <class L, class Visit>
void DFS_visit_mutable(tree<L>& t, Visit&& visit) {
    detail::dfs_visit_mutable<L>(t.node, std::string{}, visit);
}

// Calls visit(path, array&) for every array port of t before its elements are walked; the
// callback may rebuild the element list, and the walk then goes through the list as rebuilt.
template <class L, class Visit>
void DFS_visit_arrays(tree<L>& t, Visit&& visit) {
    detail::dfs_visit_arrays<L>(t.node, std::string{}, visit);
}

}  // namespace domain::scene::rig_node
