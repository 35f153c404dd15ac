#pragma once

#include <string>

#include "dto/variant.h"

namespace dto {

// Receiver of a record tree walked in document order (Dto::print): a JSON writer, a text dump.
class IPrinter {
public:
    virtual ~IPrinter() = default;
    // An object begins; keys and their children follow.
    virtual void openObject() = 0;
    // The innermost open object ends.
    virtual void closeObject() = 0;
    // An array begins; its children follow in order.
    virtual void openArray() = 0;
    // The innermost open array ends.
    virtual void closeArray() = 0;
    // The key of the object member whose value comes next.
    virtual void printKey(const std::string& key) = 0;
    // A scalar: an array element, an object member's value or a whole scalar record.
    virtual void printValue(const Variant& value) = 0;
};

}  // namespace dto
