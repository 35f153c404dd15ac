#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dto/dto.h"

namespace dto {

class IPrinter;

// A node of the record tree: an Object, an Array or a Value. The defaults throw for operations that
// only some kinds support.
class IDto {
public:
    virtual ~IDto() = default;
    // The scalar of a Value node; other kinds throw.
    virtual Variant value() const = 0;
    // The children of an Array node; other kinds throw.
    virtual const std::vector<Dto>& values() const = 0;
    // The children of an Array node, to edit in place; other kinds throw.
    virtual std::vector<Dto>& values();
    // Whether an Object node has the key; false for other kinds.
    virtual bool hasKey(const std::string& key) const;
    // The child of an Object node under the key; a missing key and other kinds throw.
    virtual const Dto& value(const std::string& key) const = 0;
    // The child of an Object node under the key, to edit in place; a missing key and other kinds throw.
    virtual Dto& value(const std::string& key);
    // Replaces or appends the child under the key of an Object node; other kinds throw.
    virtual void setValue(const std::string& key, Dto child) = 0;
    // A deep copy of this node and its subtree.
    virtual std::unique_ptr<IDto> copy() const = 0;
    // Walks this node and its subtree into the printer in document order.
    virtual void print(IPrinter* printer) const = 0;
    // Removes the key from an Object node and returns its child; a missing key and other kinds throw.
    virtual Dto takeValue(const std::string& key);
    // Empties an Array node and returns its children; other kinds throw.
    virtual std::vector<Dto> takeValues();

protected:
    IDto() = default;
    IDto(const IDto&) = default;
    IDto& operator=(const IDto&) = default;
};

}  // namespace dto
