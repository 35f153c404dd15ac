#include "domain/scene/layers/layers.h"

#include <limits>
#include <stdexcept>

#include "domain/scene/layers/exception.h"

namespace domain::scene::layers {

void Folder::insertChild(const Guid& id, const std::optional<std::size_t>& pos) {
    auto& sequence = children.get<domain::index::Sequence>();
    auto [it, inserted] = sequence.push_back(folder::Item{id});
    if (inserted && pos && *pos < sequence.size() - 1) {
        sequence.relocate(sequence.begin() + static_cast<std::ptrdiff_t>(*pos), it);
    }
}

std::size_t Folder::eraseChild(const Guid& id) {
    return children.get<domain::index::byId>().erase(id);
}

bool Folder::hasChild(const Guid& id) const {
    return children.get<domain::index::byId>().count(id) > 0;
}

Guid Folder::childById(const Guid& id) const {
    if (!hasChild(id)) {
        throw Exception("child not found");
    }
    return id;
}

Guid Folder::childByPos(std::size_t pos) const {
    const auto& sequence = children.get<domain::index::Sequence>();
    if (pos >= sequence.size()) {
        throw Exception("wrong child pos");
    }
    return sequence[pos].id;
}

std::size_t Folder::childPos(const Guid& id) const {
    const auto& byId = children.get<domain::index::byId>();
    auto found = byId.find(id);
    if (found == byId.end()) {
        throw Exception("child not found");
    }
    const auto& sequence = children.get<domain::index::Sequence>();
    return static_cast<std::size_t>(children.project<domain::index::Sequence>(found) - sequence.begin());
}

std::vector<Guid> Folder::childrenIds() const {
    std::vector<Guid> ids;
    for (const auto& item : children.get<domain::index::Sequence>()) {
        ids.push_back(item.id);
    }
    return ids;
}

std::size_t Folder::childrenCnt() const {
    return children.size();
}

bool Folder::isEmpty() const {
    return children.empty();
}

void Folder::moveChild(const Guid& id, std::optional<std::size_t> pos) {
    const std::size_t old = childPos(id);
    eraseChild(id);
    if (pos && old < *pos) {
        *pos -= 1;
    }
    insertChild(id, pos);
}

void UserLabels::add(Data label) {
    storage.push_back(std::move(label));
}

void UserLabels::remove(std::size_t index) {
    if (index < storage.size()) {
        storage.erase(storage.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

UserLabels::Data& UserLabels::at(std::size_t index) {
    return storage.at(index);
}

std::size_t UserLabels::find(const Guid& id) const {
    for (std::size_t i = 0; i < storage.size(); ++i) {
        if (storage[i].id == id) {
            return i;
        }
    }
    return std::numeric_limits<std::size_t>::max();
}

}  // namespace domain::scene::layers
