#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dto/detail/scalar_codec.h"
#include "dto/dto_fwd.h"
#include "dto/variant.h"

namespace dto {

// A record of the generic record tree: an object (named children in insertion order), an array
// (ordered children) or a scalar. Copies are deep; every record owns its whole subtree. Scalars live
// inline without a node. Copying, destroying and printing take no stack per level of depth. An operation applied to the
// wrong kind of record throws std::runtime_error.
class Dto {
public:
    // An empty object record.
    Dto();
    // A scalar record holding the value.
    Dto(Variant value);
    // A node record owning the node; a null node makes a scalar record holding false.
    Dto(std::unique_ptr<IDto> node);
    // Deep copy.
    Dto(const Dto& other);
    // Takes the node and the scalar; the source becomes a scalar record (null node).
    Dto(Dto&& other) noexcept;
    // Deep copy; the record is unchanged if copying fails.
    Dto& operator=(const Dto& other);
    // Takes the node and the scalar; the source becomes a scalar record (null node).
    Dto& operator=(Dto&& other) noexcept;
    ~Dto();

    // An empty object record.
    static Dto makeObject();
    // A scalar record.
    static Dto makeValue(Variant value);
    // An array record owning the children.
    static Dto makeArray(std::vector<Dto> children);
    // An array record of scalars (nested arrays for nested lists); floats are stored as doubles.
    template <class T>
    requires detail::ListOfScalars<std::vector<T>>
    static Dto makeArray(std::vector<T> values);

    // The node, null for a scalar record.
    const IDto* dto() const { return node_.get(); }
    // The node, null for a scalar record.
    IDto* dto() { return node_.get(); }

    // The scalar of a scalar record, otherwise the node's value (objects and arrays throw).
    Variant value() const;
    // The children of an array record.
    const std::vector<Dto>& values() const;
    // The children of an array record, to edit in place.
    std::vector<Dto>& values();
    // Whether an object record has the key (false for array nodes; scalar records throw).
    bool hasKey(const std::string& key) const;
    // The child of an object record under the key; a missing key throws.
    const Dto& value(const std::string& key) const;
    // The child of an object record under the key, to edit in place; a missing key throws.
    Dto& value(const std::string& key);
    // Replaces the child under the key in place, or appends the key to the order when new.
    void setValue(const std::string& key, Dto child);
    // Removes the key from an object record and returns its child; the other keys keep their order.
    Dto takeValue(const std::string& key);
    // Empties an array record and returns its children.
    std::vector<Dto> takeValues();
    // Walks the record into the printer in document order.
    void print(IPrinter* printer) const;

    // Stores a scalar child: bools as bool, ints as int, floats widened to double, texts as string.
    template <class T>
    requires detail::Scalar<std::decay_t<T>>
    void setValue(const std::string& key, T&& value) {
        setValue(key, Dto(detail::ScalarCodec<std::decay_t<T>>::toVariant(std::forward<T>(value))));
    }

    // The scalar child under the key read as T: the alternative must match exactly (a float reads the
    // double and narrows it); otherwise throws boost::bad_get.
    template <detail::ReadableScalar T>
    T value(const std::string& key) const {
        return detail::ScalarCodec<T>::fromVariant(value(key).value());
    }

    // The children of an array record read as a list of scalars, or nested lists for nested arrays
    // (floats narrowed from doubles); a child of the wrong kind throws.
    template <detail::ListOfScalars List>
    List values() const;

private:
    friend class TreeWalk;

    std::unique_ptr<IDto> node_;
    Variant scalar_;
};

template <class T>
requires detail::ListOfScalars<std::vector<T>> Dto Dto::makeArray(std::vector<T> values) {
    std::vector<Dto> children;
    children.reserve(values.size());
    for (auto& element : values) {
        if constexpr (detail::Scalar<T>) {
            children.emplace_back(detail::ScalarCodec<T>::toVariant(std::move(element)));
        } else {
            children.push_back(makeArray(std::move(element)));
        }
    }
    return makeArray(std::move(children));
}

template <detail::ListOfScalars List>
List Dto::values() const {
    using Element = typename List::value_type;
    const std::vector<Dto>& children = values();
    List result;
    result.reserve(children.size());
    for (const Dto& child : children) {
        if constexpr (detail::Scalar<Element>) {
            result.push_back(detail::ScalarCodec<Element>::fromVariant(child.value()));
        } else {
            result.push_back(child.values<Element>());
        }
    }
    return result;
}

}  // namespace dto
