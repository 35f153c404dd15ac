#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "dto/i_dto.h"

namespace dto {

// Node of named children. Lookups go through the hash map, ordered walks through the key order, so
// printed and serialized output keeps the order in which keys were first set.
class Object : public IDto {
public:
    // No keys.
    Object() = default;
    // Throws: an object has no scalar.
    Variant value() const override;
    // Throws: an object has no child list.
    const std::vector<Dto>& values() const override;
    // Whether the key is present.
    bool hasKey(const std::string& key) const override;
    // The child under the key; a missing key throws "Object does not have key <key>".
    const Dto& value(const std::string& key) const override;
    // The child under the key, to edit in place; a missing key throws.
    Dto& value(const std::string& key) override;
    // Replaces the child of a present key in place, or inserts a new key at the end of the order.
    void setValue(const std::string& key, Dto child) override;
    // A deep copy with the same key order.
    std::unique_ptr<IDto> copy() const override;
    // openObject, then each key in order with its child, then closeObject.
    void print(IPrinter* printer) const override;
    // Removes the key and returns its child; the other keys keep their order; a missing key throws.
    Dto takeValue(const std::string& key) override;

    // The keys in the order in which they were first set.
    const std::vector<std::string>& keys() const { return keys_; }

private:
    friend class TreeWalk;

    // Invariant: keys_ holds exactly the keys of children_, each once.
    std::vector<std::string> keys_;
    std::unordered_map<std::string, Dto> children_;
};

}  // namespace dto
