#pragma once

// Private to the behaviour sources: each class source registers its class as a
// table of {name, description, member} rows through `Registration`. Kept out of
// the class headers because RTTR's registration header is heavy.

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <rttr/registration>

#include "common/generic_id.h"
#include "common/guid.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {
namespace detail {

// What the registry needs of one member type: the type it is reflected as, the
// referred type carried in "dest" and the default kind carried in "def_value".
template <typename P>
struct MemberTraits;

template <>
struct MemberTraits<std::string> {
    using reflected = std::string;
};

template <>
struct MemberTraits<Guid> {
    using reflected = Guid;
};

template <typename Kind>
struct MemberTraits<common::GenericId<Kind>> {
    using reflected = common::GenericId<Kind>;
};

// The reflected type of a value type or an asset class named in "dest". Defined
// once for all of them, so the class sources need neither Eigen nor the assets.
template <typename T>
rttr::type destType();
template <>
rttr::type destType<bool>();
template <>
rttr::type destType<int>();
template <>
rttr::type destType<float>();
template <>
rttr::type destType<Vector3f>();
template <>
rttr::type destType<Vector4f>();
template <>
rttr::type destType<Rotation>();
template <>
rttr::type destType<Matrix3f>();
template <>
rttr::type destType<Matrix4f>();
template <>
rttr::type destType<Quaternionf>();
template <>
rttr::type destType<std::string>();
template <>
rttr::type destType<Vector3b>();
template <>
rttr::type destType<SettingInt>();
template <>
rttr::type destType<assets::Mesh>();
template <>
rttr::type destType<assets::MeshDependency>();
template <>
rttr::type destType<assets::MeshBlendshape>();
template <>
rttr::type destType<assets::Texture>();
template <>
rttr::type destType<assets::MaterialsLink>();
template <>
rttr::type destType<assets::DnaAsset>();

template <typename Kind, typename Target>
struct MemberTraits<TypedId<Kind, Target>> {
    using reflected = common::GenericId<Kind>;
    using dest = Target;
    static rttr::type destType() {
        // A behaviour class names itself; the class header is at hand.
        if constexpr (std::is_same_v<Kind, Behaviour>)
            return rttr::type::get<Target>();
        else
            return detail::destType<Target>();
    }
};

template <typename Kind, typename Target, auto Default>
struct MemberTraits<TypedIdWithDef<Kind, Target, Default>> {
    using reflected = common::GenericId<Kind>;
    using dest = Target;
    static rttr::type destType() { return detail::destType<Target>(); }
    static constexpr int defaultKind = static_cast<int>(Default);
};

template <typename Element>
struct MemberTraits<std::vector<Element>> : MemberTraits<Element> {
    using reflected = std::vector<typename MemberTraits<Element>::reflected>;
};

template <typename P>
concept HasDest = requires {
    typename MemberTraits<P>::dest;
};

template <typename P>
concept HasDefault = requires {
    MemberTraits<P>::defaultKind;
};

template <typename P>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};

// A typed id, or a list of them, is reflected as its untyped form. The two have the
// same layout (the typed id only derives from the untyped one and adds no state),
// so the registry may address the member through the untyped type.
template <typename X, typename P>
auto reflectedMember(P X::*member) {
    using R = typename MemberTraits<P>::reflected;
    if constexpr (std::is_same_v<P, R>) {
        return member;
    } else {
        static_assert(sizeof(P) == sizeof(R) && alignof(P) == alignof(R));
        if constexpr (IsVector<P>::value) {
            using E = typename P::value_type;
            using U = typename R::value_type;
            static_assert(std::is_base_of_v<U, E> && sizeof(E) == sizeof(U) && std::is_trivially_copyable_v<E>);
        } else {
            static_assert(std::is_base_of_v<R, P> && std::is_standard_layout_v<P>);
        }
        return reinterpret_cast<R X::*>(member);
    }
}

inline std::string_view viewOf(const char* text) {
    return text == nullptr ? std::string_view{} : std::string_view(text, std::strlen(text));
}

// Registers the one constructor of X, the default one, creating a raw pointer the
// caller owns, with the class description and the class's type index ("type_id").
template <typename X>
void addClass(rttr::registration::class_<X>& registration, std::string_view description) {
    registration.template constructor<>()(rttr::policy::ctor::as_raw_ptr, rttr::metadata("description", description),
                                          rttr::metadata("type_id", std::type_index(typeid(X))));
}

// Registers one property of X: its name, its help text (present even when empty),
// and for typed references "dest" and "def_value".
template <typename X, typename P>
void addProperty(rttr::registration::class_<X>& registration, const char* name, std::string_view help, P X::*member) {
    using Traits = MemberTraits<P>;
    const auto propertyName = viewOf(name);
    const rttr::string_view rttrName(propertyName.data(), propertyName.size());
    const auto accessor = reflectedMember(member);
    // Metadata go in as prvalues: the registry counts only those.
    const auto description = [help] { return rttr::metadata("description", help); };

    if constexpr (IsVector<P>::value) {
        const auto policy = rttr::policy::prop::bind_as_ptr;
        if constexpr (HasDest<P>) {
            registration.property(rttrName, accessor)(policy, description(),
                                                      rttr::metadata("dest", Traits::destType()));
        } else {
            registration.property(rttrName, accessor)(policy, description());
        }
    } else if constexpr (HasDefault<P>) {
        registration.property(rttrName, accessor)(description(), rttr::metadata("dest", Traits::destType()),
                                                  rttr::metadata("def_value", Traits::defaultKind));
    } else if constexpr (HasDest<P>) {
        registration.property(rttrName, accessor)(description(), rttr::metadata("dest", Traits::destType()));
    } else {
        registration.property(rttrName, accessor)(description());
    }
}

}  // namespace detail

// One row of a class's table: a property's name, its help text and the member it
// reflects. Rows of one table hold members of different types, so a row keeps the
// member type-erased together with the one function that knows its type.
template <typename X>
class PropertyRow {
public:
    template <typename P>
    PropertyRow(const char* name, std::string_view description, P X::*member)
        : name_(name),
          description_(description),
          // A pointer to data member cast to char X::* and back is the same pointer.
          member_(reinterpret_cast<char X::*>(member)),
          add_([](rttr::registration::class_<X>& registration, const PropertyRow& row) {
              detail::addProperty(registration, row.name_, row.description_, reinterpret_cast<P X::*>(row.member_));
          }) {}

    void addTo(rttr::registration::class_<X>& registration) const { add_(registration, *this); }

private:
    const char* name_;
    std::string_view description_;
    char X::*member_;
    void (*add_)(rttr::registration::class_<X>&, const PropertyRow&);
};

// Registers behaviour class X by name with its description and its properties in
// table order (the order the registry lists them in). Defined as a namespace-scope
// constant in the class's source, it registers while the library loads, before
// any behaviour is created or looked up, so threads only ever read the registry.
template <typename X>
class Registration {
public:
    Registration(const char* name, std::string_view description, std::initializer_list<PropertyRow<X>> properties) {
        rttr::registration::class_<X> registration(name);
        detail::addClass(registration, description);
        for (const auto& property : properties) property.addTo(registration);
    }
};

}  // namespace domain::scene::model::behaviour
