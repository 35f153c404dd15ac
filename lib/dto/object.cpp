#include "dto/object.h"

#include <algorithm>
#include <stdexcept>

#include "dto/tree_walk.h"

namespace dto {

namespace {

[[noreturn]] void throwMissingKey(const std::string& key) {
    throw std::runtime_error("Object does not have key " + key);
}

}  // namespace

Variant Object::value() const {
    throw std::runtime_error("Object::value() is invalid operation for Object dto");
}

const std::vector<Dto>& Object::values() const {
    throw std::runtime_error("Object::values() is invalid operation for Object dto");
}

bool Object::hasKey(const std::string& key) const {
    return children_.contains(key);
}

const Dto& Object::value(const std::string& key) const {
    const auto it = children_.find(key);
    if (it == children_.end()) {
        throwMissingKey(key);
    }
    return it->second;
}

Dto& Object::value(const std::string& key) {
    const auto it = children_.find(key);
    if (it == children_.end()) {
        throwMissingKey(key);
    }
    return it->second;
}

void Object::setValue(const std::string& key, Dto child) {
    // try_emplace leaves the child untouched when the key is already there.
    auto [it, inserted] = children_.try_emplace(key, std::move(child));
    if (!inserted) {
        it->second = std::move(child);
        return;
    }
    try {
        keys_.push_back(key);
    } catch (...) {
        children_.erase(it);
        throw;
    }
}

std::unique_ptr<IDto> Object::copy() const {
    return TreeWalk::copy(*this);
}

void Object::print(IPrinter* printer) const {
    TreeWalk::print(*this, printer);
}

Dto Object::takeValue(const std::string& key) {
    const auto it = children_.find(key);
    if (it == children_.end()) {
        throwMissingKey(key);
    }
    Dto child = std::move(it->second);
    children_.erase(it);
    keys_.erase(std::remove(keys_.begin(), keys_.end(), key), keys_.end());
    return child;
}

}  // namespace dto
