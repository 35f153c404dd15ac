#include "domain/scene/model/behaviour.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include <rttr/registration>

#include "logger/scoped_logger.h"

namespace domain::scene::model {

std::size_t RttrFieldPropertyHash::operator()(const rttr::property& property) const noexcept {
    if (!property.is_valid()) return 0;
    const auto name = property.get_name();
    return std::hash<std::string_view>{}(std::string_view(name.data(), name.size()));
}

Behaviour::~Behaviour() = default;

namespace {

// Takes ownership of a freshly created instance of a behaviour type.
std::unique_ptr<Behaviour> adopt(rttr::variant& created) {
    if (!created.is_valid()) return nullptr;
    bool ok = false;
    auto* behaviour = created.convert<Behaviour*>(&ok);
    if (!ok || behaviour == nullptr) {
        // Not a behaviour after all: the created object still has to go.
        created.get_type().destroy(created);
        return nullptr;
    }
    return std::unique_ptr<Behaviour>(behaviour);
}

// Filled while the library loads, read only afterwards.
std::unordered_map<std::type_index, CopyUnregisteredMembers>& unregisteredCopies() {
    static std::unordered_map<std::type_index, CopyUnregisteredMembers> copies;
    return copies;
}

}  // namespace

void setUnregisteredMembersCopy(std::type_index type, CopyUnregisteredMembers copy) {
    unregisteredCopies()[type] = copy;
}

std::unique_ptr<Behaviour> createBehaviour(std::string_view typeName) {
    const auto type = rttr::type::get_by_name(rttr::string_view(typeName.data(), typeName.size()));
    if (!type.is_valid() || !type.is_derived_from(rttr::type::get<Behaviour>())) return nullptr;
    auto created = type.create();
    return adopt(created);
}

std::unique_ptr<Behaviour> clone(const Behaviour& source) {
    const auto type = source.get_type();
    auto created = type.create();
    auto copy = adopt(created);
    if (!copy) throw std::runtime_error("clone: behaviour type " + type.get_name().to_string() + " can not be created");

    // Lists are read as pointers to the source's member and written by copying the
    // pointed-to vector, so the copy owns lists of its own.
    const rttr::instance from(const_cast<Behaviour&>(source));
    const rttr::instance to(*copy);
    for (const auto& property : type.get_properties()) {
        property.set_value(to, property.get_value(from));
    }
    copy->id = source.id;
    copy->objectId = source.objectId;
    copy->hidden = source.hidden;
    copy->fieldsTopology = source.fieldsTopology;
    copy->fieldsTopology.max_load_factor(source.fieldsTopology.max_load_factor());
    const auto& copies = unregisteredCopies();
    if (const auto found = copies.find(std::type_index(typeid(source))); found != copies.end()) {
        found->second(source, *copy);
    }
    return copy;
}

}  // namespace domain::scene::model

// Help texts and class descriptions are kept as views of their literals; readers
// that want a std::string get one through the registry's conversion.
// Behaviour and Asset keep their full names: a custom name would make the registry
// rename every template instance over them (the id lists), and later lookups of
// those types by their own name would then miss.
RTTR_REGISTRATION {
    // The registry adds a type on its first use; creating behaviours converts to these
    // pointer types, so they must exist before any worker thread creates one.
    rttr::type::get<domain::scene::model::Behaviour*>();
    rttr::type::get<const domain::scene::model::Behaviour*>();
    // Creating and cloning ask every type for its wrapped type; the registry adds the
    // answer for plain types on first use, which would race with lookups by name.
    rttr::type::get<rttr::detail::invalid_wrapper_type>();
    rttr::type::register_converter_func([](std::string_view view, bool& ok) {
        ok = true;
        return std::string(view);
    });
}
