#include "domain/scene/model/descriptions/storage.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/descriptions/detail/storage_containers.h"

namespace domain::scene::model::descriptions {

namespace {

struct StandardDescription {
    std::string_view name;
    std::string_view value;
};

constexpr std::string_view translationMatching =
    R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Local", "Global"] }})~";

// The texts are stored files' contract, spacing included: saved links name these
// descriptions by the name-based ids of their names.
constexpr StandardDescription standardDescriptions[] = {
    {"All files", R"~({"Widget":{"Type":"FilePath", "Filters": ["All files (*)"]}})~"},
    {"Images files", R"~({"Widget":{"Type":"FilePath", "Filters": ["Images files (*.png *.jpg *.tga *.bmp)"]}})~"},
    {"Hdri files", R"~({"Widget":{"Type":"FilePath", "Filters": ["Hdri files (*.hdr)"]}})~"},
    {"Slider Float0-1", R"~({"Widget":{"Type":"Slider", "MinMaxValue":[0,1], "StepSize":0.01}})~"},
    {"Slider Float-1-1", R"~({"Widget":{"Type":"Slider", "MinMaxValue":[-1,1], "StepSize":0.01}})~"},
    {"Slider Float0-100", R"~({"Widget":{"Type":"Slider", "MinMaxValue":[0,100], "StepSize":1.0}})~"},
    {"Slider Float-100-100", R"~({"Widget":{"Type":"Slider", "MinMaxValue":[-100,100], "StepSize":1.0}})~"},
    {"Slider Float0-30", R"~({"Widget":{"Type":"Slider", "MinMaxValue":[0,30], "StepSize":0.1}})~"},
    {"Slider Float0.1-30", R"~({"Widget":{"Type":"Slider", "MinMaxValue":[0.1,30], "StepSize":0.1}})~"},
    {"Degree", R"~({"Value":{"Type":"DegreeView" }})~"},
    {"Color", R"~({"Value":{"Type":"ColorView" }})~"},
    {"Enum ObjectVisibility",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Invisible", "Hidden", "Visible"] }})~"},
    {"Enum CustomSelectionPolicy",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Default", "Single", "SingleType"] }})~"},
    {"Enum FulcrumState",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Fulcrum", "Enforce", "NotFulcrum"] }})~"},
    {"Enum ApplyType",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Mutable", "Local fixed", "Fixed"] }})~"},
    {"Enum JointProfile", R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Dynamic", "Kinematic"] }})~"},
    {"Enum EulerAnglesOrder",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["XYZ", "XZY", "YZX", "YXZ", "ZXY", "ZYX"] }})~"},
    {"Enum Axis", R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["X", "Y", "Z"] }})~"},
    {"Enum JointType", R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Root", "Limb" ,"LimbNode"] }})~"},
    {"Enum TranslationMatching", translationMatching},
    {"Enum RotationMatching", translationMatching},
    {"Enum IkFkTimeline", R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["IK", "FK", "From timeline"] }})~"},
    {"Enum ConstrainRotation",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Compensate", "Full", "Off"] }})~"},
    {"Enum RenderLayer",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Ghosted", "Mesh", "Reference"] }})~"},
    {"Enum AudioVisible",
     R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Invisible", "Selected", "Visible"] }})~"},
    {"Enum CollisionType", R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Surface", "Pin"] }})~"},
    {"Enum TextureChannel", R"~({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["R", "G", "B", "A"] }})~"},
    {"Enum CameraAspectPreset",
     R"~({"Value":{"Type":"EnumComboBoxView", "EnumValues":["Custom", "16:9 (1.78) HD / 4K", "4:3 (1.33) SD", )~"
     R"~("16:10 (1.6)", "3:2 (1.5)", "1.85:1 Flat", "2.39:1 Scope", "1:1", "4:5", "9:16"] }})~"},
};

static_assert(std::size(standardDescriptions) == 28);

// The answer of a failed lookup: empty, or the lookup's message thrown.
template <typename T>
const T& emptyOrThrow(IfNotFound ifNotFound, const T& empty, const char* message) {
    if (ifNotFound == IfNotFound::Throw) throw common::ZvkException(message);
    return empty;
}

const Description* find(const detail::DescriptionContainer& descriptions, const DescriptionId& id) {
    const auto& byId = descriptions.get<detail::byId>();
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : &*it;
}

const detail::Link* find(const detail::LinkContainer& links, const Guid& linkedId) {
    const auto& byObjectId = links.get<detail::byObjectId>();
    const auto it = byObjectId.find(linkedId);
    return it == byObjectId.end() ? nullptr : &*it;
}

// Copies the Custom descriptions of source whose ids target lacks.
void insertCustomDescriptions(detail::DescriptionContainer& target, const detail::DescriptionContainer& source) {
    const auto custom = source.get<detail::byType>().equal_range(Description::Type::Custom);
    for (auto it = custom.first; it != custom.second; ++it) target.insert(*it);
}

}  // namespace

const Description Storage::emptyDescription{};

Storage::Storage() : impl_(common::PimplPtr<detail::StorageContainers>::make()) {
    for (const auto& standard : standardDescriptions) {
        const std::string name(standard.name);
        addDescription(Description{DescriptionId(Guid::generateGuidByName(name)), name, std::string(standard.value),
                                   Description::Type::Standard});
    }
}

Storage::Storage(Storage&&) noexcept = default;
Storage& Storage::operator=(Storage&&) noexcept = default;
Storage::~Storage() = default;

void Storage::emit() const {
    impl_->changed();
}

void Storage::copyCustomDescriptionsFrom(const Storage& other) {
    insertCustomDescriptions(impl_->descriptions, other.impl_->descriptions);
    emit();
}

void Storage::copyFrom(const Storage& other) {
    insertCustomDescriptions(impl_->descriptions, other.impl_->descriptions);
    impl_->links = other.impl_->links;
    emit();
}

void Storage::swap(Storage& other) noexcept {
    impl_->descriptions.swap(other.impl_->descriptions);
    impl_->links.swap(other.impl_->links);
}

boost::signals2::connection Storage::connect(std::function<void()> slot) const {
    return impl_->changed.connect(std::move(slot));
}

const Description& Storage::addDescription(Description&& description) {
    const auto inserted = impl_->descriptions.insert(std::move(description));
    emit();
    return *inserted.first;
}

DescriptionId Storage::addCustomDescription(std::string name, std::string value) {
    Description description{DescriptionId(Guid::generateGuid()), std::move(name), std::move(value),
                            Description::Type::Custom};
    // A random id colliding is next to impossible, but must never drop the description.
    while (impl_->descriptions.get<detail::byId>().count(description.id) != 0) {
        description.id = DescriptionId(Guid::generateGuid());
    }
    const DescriptionId id = description.id;
    impl_->descriptions.insert(std::move(description));
    emit();
    return id;
}

void Storage::changeCustomDescriptionValue(const DescriptionId& descriptionId, std::string value) {
    auto& byId = impl_->descriptions.get<detail::byId>();
    const auto it = byId.find(descriptionId);
    if (it == byId.end()) throw common::ZvkException("descriptions::Storage::changeValue; not found");
    byId.modify(it, [&](Description& description) { description.value = std::move(value); });
    emit();
}

void Storage::changeCustomDescriptionName(const DescriptionId& descriptionId, std::string name) {
    auto& byId = impl_->descriptions.get<detail::byId>();
    const auto it = byId.find(descriptionId);
    if (it == byId.end()) throw common::ZvkException("descriptions::Storage::changeName; not found");
    byId.modify(it, [&](Description& description) { description.name = std::move(name); });
    emit();
}

void Storage::removeCustomDescription(const DescriptionId& descriptionId) {
    impl_->descriptions.get<detail::byId>().erase(descriptionId);
    emit();
}

bool Storage::hasCustomDescriptions() const {
    return impl_->descriptions.get<detail::byType>().count(Description::Type::Custom) != 0;
}

const Description& Storage::getDescription(const DescriptionId& descriptionId, IfNotFound ifNotFound) const {
    if (const auto* description = find(impl_->descriptions, descriptionId)) return *description;
    return emptyOrThrow(ifNotFound, emptyDescription, "descriptions::Storage::getDescription; not found");
}

const std::string& Storage::getDescriptionName(const DescriptionId& descriptionId, IfNotFound ifNotFound) const {
    if (const auto* description = find(impl_->descriptions, descriptionId)) return description->name;
    return emptyOrThrow(ifNotFound, emptyDescription.name, "descriptions::Storage::getDescriptionName; not found");
}

const std::string& Storage::getDescriptionValue(const DescriptionId& descriptionId, IfNotFound ifNotFound) const {
    if (const auto* description = find(impl_->descriptions, descriptionId)) return description->value;
    return emptyOrThrow(ifNotFound, emptyDescription.value, "descriptions::Storage::getDescriptionValue; not found");
}

DescriptionId Storage::getStandardDescriptionIdByName(const std::string& name, IfNotFound ifNotFound) const {
    const auto named = impl_->descriptions.get<detail::byName>().equal_range(name);
    for (auto it = named.first; it != named.second; ++it) {
        if (it->type == Description::Type::Standard) return it->id;
    }
    if (ifNotFound == IfNotFound::Throw) {
        throw common::ZvkException(
            fmt::format("descriptions.Storage::getStandardDescriptionIdByName; not found: {}", name));
    }
    return emptyDescription.id;
}

DescriptionId Storage::getAnyDescriptionIdByName(const std::string& name, IfNotFound ifNotFound) const {
    const auto& byName = impl_->descriptions.get<detail::byName>();
    const auto it = byName.find(name);
    if (it != byName.end()) return it->id;
    if (ifNotFound == IfNotFound::Throw) {
        throw common::ZvkException(fmt::format("descriptions.Storage::getAnyDescriptionIdByName; not found: {}", name));
    }
    return emptyDescription.id;
}

std::vector<std::string> Storage::getDescriptionNames() const {
    std::vector<std::string> names;
    names.reserve(impl_->descriptions.size());
    for (const auto& description : impl_->descriptions) names.push_back(description.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<Description> Storage::getDescriptions() const {
    const auto& ordered = impl_->descriptions.get<detail::byNameAndId>();
    return std::vector<Description>(ordered.begin(), ordered.end());
}

std::vector<std::pair<Guid, DescriptionId>> Storage::getLinks() const {
    std::vector<std::pair<Guid, DescriptionId>> links;
    links.reserve(impl_->links.size());
    for (const auto& link : impl_->links) links.emplace_back(link.linkedId, link.descriptionId);
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return links;
}

void Storage::setLink(const DescriptionId& descriptionId, const Guid& linkedId) {
    auto& byObjectId = impl_->links.get<detail::byObjectId>();
    const auto it = byObjectId.find(linkedId);
    if (it == byObjectId.end()) {
        byObjectId.insert(detail::Link{descriptionId, linkedId});
    } else {
        byObjectId.modify(it, [&](detail::Link& link) { link.descriptionId = descriptionId; });
    }
}

void Storage::addLink(const DescriptionId& descriptionId, LinkedIdRef linkedId) {
    setLink(descriptionId, linkedId.guid());
    emit();
}

void Storage::addLinkByStandardDescriptionName(const std::string& name, LinkedIdRef linkedId) {
    addLink(getStandardDescriptionIdByName(name, IfNotFound::Throw), linkedId);
}

void Storage::removeLink(LinkedIdRef linkedId) {
    impl_->links.get<detail::byObjectId>().erase(linkedId.guid());
    emit();
}

const DescriptionId& Storage::getDescriptionIdByLinkedId(LinkedIdRef linkedId, IfNotFound ifNotFound) const {
    if (const auto* link = find(impl_->links, linkedId.guid())) return link->descriptionId;
    return emptyOrThrow(ifNotFound, emptyDescription.id, "descriptions.Storage::getDescriptionIdByLinkedId; not found");
}

// A link to a missing description answers as getDescription does.
const std::string& Storage::getDescriptionValueByLinkedId(LinkedIdRef linkedId, IfNotFound ifNotFound) const {
    if (const auto* link = find(impl_->links, linkedId.guid())) {
        return getDescription(link->descriptionId, ifNotFound).value;
    }
    return emptyOrThrow(ifNotFound, emptyDescription.value,
                        "descriptions.Storage::getDescriptionValueByLinkedId; not found");
}

const std::string& Storage::getDescriptionNameByLinkedId(LinkedIdRef linkedId, IfNotFound ifNotFound) const {
    if (const auto* link = find(impl_->links, linkedId.guid())) {
        return getDescription(link->descriptionId, ifNotFound).name;
    }
    return emptyOrThrow(ifNotFound, emptyDescription.name,
                        "descriptions.Storage::getDescriptionNameByLinkedId; not found");
}

}  // namespace domain::scene::model::descriptions
