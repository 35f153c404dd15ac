#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace domain::scene::entity3d::interfaces {

namespace detail {

// Names one method of an interface record; N is the method's fixed 64-bit id.
template <std::uint64_t N>
struct MethodId {
    static constexpr std::uint64_t value = N;
};

// One method of an interface: its id and its call signature.
template <class Id, class Signature>
struct Method {};

template <class Id, class... Ids>
constexpr std::size_t indexOfMethod() {
    constexpr bool matches[] = {std::is_same_v<Id, Ids>...};
    std::size_t found = sizeof...(Ids);
    for (std::size_t i = 0; i < sizeof...(Ids); ++i) {
        if (matches[i] && found == sizeof...(Ids)) found = i;
    }
    return found;
}

}  // namespace detail

// A record of optional callables, one per method, addressed by method id. Default: every
// method empty. The record's type is its identity: records sharing a method id are
// distinct interfaces.
template <class... Methods>
class Interface;

template <class... Ids, class... Signatures>
class Interface<detail::Method<Ids, Signatures>...> {
public:
    // The callable of method Id (empty when the processor does not implement it).
    template <class Id>
    auto& get() {
        return std::get<index<Id>()>(methods_);
    }
    template <class Id>
    const auto& get() const {
        return std::get<index<Id>()>(methods_);
    }
    // True when method Id is set.
    template <class Id>
    bool isDef() const {
        return static_cast<bool>(get<Id>());
    }
    // Calls method Id when it is set; nothing otherwise.
    template <class Id, class... Args>
    void callIfDef(Args&&... args) const {
        if (const auto& fn = get<Id>()) fn(std::forward<Args>(args)...);
    }

private:
    template <class Id>
    static constexpr std::size_t index() {
        constexpr std::size_t i = detail::indexOfMethod<Id, Ids...>();
        static_assert(i < sizeof...(Ids), "the interface has no method with this id");
        return i;
    }

    std::tuple<std::function<Signatures>...> methods_;
};

}  // namespace domain::scene::entity3d::interfaces
