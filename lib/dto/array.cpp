#include "dto/array.h"

#include <stdexcept>

#include "dto/tree_walk.h"

namespace dto {

Variant Array::value() const {
    throw std::runtime_error("Array::value() is invalid operation for Array dto");
}

const std::vector<Dto>& Array::values() const {
    return children_;
}

std::vector<Dto>& Array::values() {
    return children_;
}

const Dto& Array::value(const std::string&) const {
    throw std::runtime_error("Array::value(key) is invalid operation for Array dto");
}

void Array::setValue(const std::string&, Dto) {
    throw std::runtime_error("Array::setValue(key, value) is invalid operation for Array dto");
}

std::unique_ptr<IDto> Array::copy() const {
    return TreeWalk::copy(*this);
}

void Array::print(IPrinter* printer) const {
    TreeWalk::print(*this, printer);
}

std::vector<Dto> Array::takeValues() {
    std::vector<Dto> children;
    children.swap(children_);
    return children;
}

}  // namespace dto
