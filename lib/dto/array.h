#pragma once

#include <vector>

#include "dto/i_dto.h"

namespace dto {

// Node of ordered children.
class Array : public IDto {
public:
    // No children.
    Array() = default;
    // Owns the given children, in order.
    explicit Array(std::vector<Dto> children) : children_(std::move(children)) {}
    // Throws: an array has no scalar.
    Variant value() const override;
    // The children in order.
    const std::vector<Dto>& values() const override;
    // The children in order, to edit in place.
    std::vector<Dto>& values() override;
    // Throws: an array has no keys.
    const Dto& value(const std::string& key) const override;
    // Throws: an array has no keys.
    void setValue(const std::string& key, Dto child) override;
    // A deep copy.
    std::unique_ptr<IDto> copy() const override;
    // openArray, each child in order, closeArray.
    void print(IPrinter* printer) const override;
    // Returns all children and leaves the array empty.
    std::vector<Dto> takeValues() override;

private:
    friend class TreeWalk;

    std::vector<Dto> children_;
};

}  // namespace dto
