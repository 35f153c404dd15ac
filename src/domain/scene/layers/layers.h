#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <Eigen/Core>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/index_tags.h"

namespace domain::scene::layers {

namespace folder {
// One child of a folder: a folder or a layer.
struct Item {
    Guid id;
};
}  // namespace folder

// A folder of the layer tree; its children in display order.
class Folder {
public:
    using Children = boost::multi_index_container<
        folder::Item, boost::multi_index::indexed_by<
                          boost::multi_index::hashed_unique<
                              boost::multi_index::tag<domain::index::byId>,
                              boost::multi_index::member<folder::Item, Guid, &folder::Item::id>, std::hash<Guid>>,
                          boost::multi_index::random_access<boost::multi_index::tag<domain::index::Sequence>>>>;

    Header header;
    Children children;

    // Inserts id at pos (appends when pos is empty or past the end); a present id stays.
    void insertChild(const Guid& id, const std::optional<std::size_t>& pos);
    // Removes id; the number removed.
    std::size_t eraseChild(const Guid& id);
    bool hasChild(const Guid& id) const;
    // Exception "child not found" when absent.
    Guid childById(const Guid& id) const;
    // Exception "wrong child pos" when pos is past the end.
    Guid childByPos(std::size_t pos) const;
    // Exception "child not found" when absent.
    std::size_t childPos(const Guid& id) const;
    std::vector<Guid> childrenIds() const;
    std::size_t childrenCnt() const;
    bool isEmpty() const;
    // Takes id out and inserts it at pos, pos counting places before the move.
    void moveChild(const Guid& id, std::optional<std::size_t> pos);
};

// User-defined frame labels, in creation order.
class UserLabels {
public:
    struct Data {
        Guid id;
        std::string name;
        // Red, green, blue, alpha.
        Eigen::Vector4f color = Eigen::Vector4f::Ones();
    };

    std::vector<Data> storage;

    void add(Data label);
    // Removes the entry at index; an index past the end does nothing.
    void remove(std::size_t index);
    // std::out_of_range past the end.
    Data& at(std::size_t index);
    // Index of the first entry with id, or all bits set when none.
    std::size_t find(const Guid& id) const;
};

// A non-owning reference to a folder or a layer of one Layers; must not outlive it.
class ItemVariant {
public:
    ItemVariant(const Folder& folder) : item_(&folder) {}
    ItemVariant(const Layer& layer) : item_(&layer) {}

    bool isFolder() const { return item_.index() == 0; }
    bool isLayer() const { return item_.index() == 1; }
    // Null for a layer.
    const Folder* folder() const { return isFolder() ? std::get<0>(item_) : nullptr; }
    // Null for a folder.
    const Layer* layer() const { return isLayer() ? std::get<1>(item_) : nullptr; }
    const Header& header() const { return isFolder() ? std::get<0>(item_)->header : std::get<1>(item_)->header; }

private:
    std::variant<const Folder*, const Layer*> item_;
};

// The whole layer structure of one animation.
struct Layers {
    Guid root_id;
    // Every folder, the root included.
    std::unordered_map<Guid, Folder> folders;
    LayersContainer layers;
    UserLabels userLabels;
};

}  // namespace domain::scene::layers
