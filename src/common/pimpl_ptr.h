#pragma once

#include <memory>
#include <utility>

namespace common {

// The unique owner of a class's hidden implementation object; movable, not copyable.
// T may be incomplete where the owning class is declared; the owner's destructor,
// defined where T is complete, destroys it.
template <typename T>
class PimplPtr {
public:
    // Owns nothing.
    PimplPtr() noexcept = default;
    // Takes ownership of impl.
    explicit PimplPtr(T* impl) noexcept : impl_(impl) {}
    PimplPtr(PimplPtr&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}
    PimplPtr& operator=(PimplPtr&& other) noexcept {
        if (this != &other) {
            reset();
            impl_ = std::exchange(other.impl_, nullptr);
        }
        return *this;
    }
    PimplPtr(const PimplPtr&) = delete;
    PimplPtr& operator=(const PimplPtr&) = delete;
    ~PimplPtr() { reset(); }

    // Builds the implementation object from args.
    template <typename... Args>
    static PimplPtr make(Args&&... args) {
        return PimplPtr(new T(std::forward<Args>(args)...));
    }

    // The implementation object, or null once destroyed or moved from.
    T* get() const noexcept { return impl_; }
    T* operator->() const noexcept { return impl_; }
    T& operator*() const noexcept { return *impl_; }
    // True while an implementation object is owned.
    explicit operator bool() const noexcept { return impl_ != nullptr; }

    // Destroys the implementation object. The pointer is cleared first, so code run by
    // its destructor that reaches back through the owner sees no half-destroyed object.
    void reset() noexcept {
        T* impl = std::exchange(impl_, nullptr);
        delete impl;
    }

private:
    T* impl_ = nullptr;
};

}  // namespace common
