#pragma once

#include <memory>
#include <utility>

namespace domain::scene::model::detail {

// Shared, copy-on-write ownership of an object. Copies share the object; a writer calls
// detach() first, which clones the object (with clone(const T&), found by ADL) unless this
// holder is its sole owner.
template <class T>
class cow_ptr {
public:
    cow_ptr() = default;
    explicit cow_ptr(std::shared_ptr<T> object) : object_(std::move(object)) {}
    cow_ptr(std::unique_ptr<T> object) : object_(std::move(object)) {}

    // Read access without copying.
    const T& operator*() const { return *object_; }
    const T* operator->() const { return object_.get(); }
    const T* get() const { return object_.get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }

    // Number of holders sharing the object.
    long use_count() const { return object_.use_count(); }

    // Makes this holder the sole owner and returns the object for writing.
    T& detach() {
        if (object_ && object_.use_count() != 1) {
            object_ = std::shared_ptr<T>(clone(std::as_const(*object_)));
        }
        return *object_;
    }

    bool operator==(const cow_ptr& other) const { return object_ == other.object_; }

private:
    std::shared_ptr<T> object_;
};

}  // namespace domain::scene::model::detail
