#pragma once

#include <string>
#include <variant>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene::model {
struct Data;
}

namespace domain::rig_node {

// A port of a rig node bound to one data.
struct Leaf {
    common::GenericId<scene::model::Data> data;
    friend bool operator==(const Leaf&, const Leaf&) = default;
};

// The port tree of a node: a leaf, a vector of named children, or an array of children.
template <class L>
struct tree {
    // The elements of an array port, in order.
    struct array {
        std::vector<tree> elements;
        friend bool operator==(const array&, const array&) = default;
    };
    std::string name;
    // An empty vector of children by default.
    std::variant<L, std::vector<tree>, array> node{std::in_place_index<1>};

    friend bool operator==(const tree&, const tree&) = default;
};

namespace detail {
template <class L>
void flatten_into(const tree<L>& t, std::vector<L>& out) {
    if (const auto* leaf = std::get_if<L>(&t.node)) {
        out.push_back(*leaf);
    } else if (const auto* children = std::get_if<std::vector<tree<L>>>(&t.node)) {
        for (const auto& child : *children) flatten_into(child, out);
    } else {
        for (const auto& element : std::get<typename tree<L>::array>(t.node).elements) flatten_into(element, out);
    }
}
}  // namespace detail

// The leaves of t in depth-first order.
template <class L>
std::vector<L> flatten(const tree<L>& t) {
    std::vector<L> out;
    detail::flatten_into(t, out);
    return out;
}

}  // namespace domain::rig_node
