#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/pimpl_ptr.h"
#include "domain/scene/model/descriptions/description.h"
#include "domain/scene/model/descriptions/if_not_found.h"
#include "domain/scene/model/descriptions/linked_id_ref.h"

// Callers of Storage::connect include <boost/signals2/connection.hpp>; the storage header
// stays light for the many files that only read descriptions.
namespace boost::signals2 {
class connection;
}  // namespace boost::signals2

namespace cereal {
class JSONInputArchive;
class JSONOutputArchive;
}  // namespace cereal

namespace domain::scene::model::descriptions {

namespace detail {
struct StorageContainers;
}  // namespace detail

// The descriptions of one scene and the links of its data and settings to them: the 28
// standard descriptions, the custom ones, and at most one link per data or setting.
// Every member that changes the storage calls the change signal once, after the change.
// Failures are common::ZvkException; lookups take an IfNotFound policy as last argument.
class Storage {
public:
    // The answer of a lookup under IfNotFound::ReturnEmpty: null id, empty texts, Custom.
    static const Description emptyDescription;

    // Holds the standard descriptions and no link.
    Storage();
    // A moved-from storage may only be destroyed or assigned to.
    Storage(Storage&&) noexcept;
    Storage& operator=(Storage&&) noexcept;
    ~Storage();

    // Inserts a copy of each custom description of other whose id is not present. Emits.
    void copyCustomDescriptionsFrom(const Storage& other);
    // As copyCustomDescriptionsFrom, then replaces all links by a copy of other's. Custom
    // descriptions absent from other stay. Emits.
    void copyFrom(const Storage& other);
    // Exchanges descriptions and links with other; the signals stay and nothing is emitted.
    void swap(Storage& other) noexcept;
    // Connects slot to the change signal.
    boost::signals2::connection connect(std::function<void()> slot) const;

    // Inserts description unchanged, of any type; a present id leaves the storage unchanged.
    // Emits. Returns the stored description with that id.
    const Description& addDescription(Description&& description);
    // Inserts a Custom description with a fresh random id; names may repeat. Emits.
    DescriptionId addCustomDescription(std::string name, std::string value);
    // Replaces the value of the description with that id, whatever its type. Emits.
    void changeCustomDescriptionValue(const DescriptionId& descriptionId, std::string value);
    // Replaces the name of the description with that id, whatever its type. Emits.
    void changeCustomDescriptionName(const DescriptionId& descriptionId, std::string name);
    // Removes the description with that id, whatever its type; links naming it stay. Emits.
    void removeCustomDescription(const DescriptionId& descriptionId);
    // Whether at least one Custom description exists.
    bool hasCustomDescriptions() const;

    // The description with that id.
    const Description& getDescription(const DescriptionId& descriptionId, IfNotFound ifNotFound) const;
    // The name of the description with that id.
    const std::string& getDescriptionName(const DescriptionId& descriptionId, IfNotFound ifNotFound) const;
    // The JSON value of the description with that id.
    const std::string& getDescriptionValue(const DescriptionId& descriptionId, IfNotFound ifNotFound) const;
    // The id of the Standard description named name; Custom ones of that name are passed over.
    DescriptionId getStandardDescriptionIdByName(const std::string& name, IfNotFound ifNotFound) const;
    // The id of a description of any type named name.
    DescriptionId getAnyDescriptionIdByName(const std::string& name, IfNotFound ifNotFound) const;
    // The names of all descriptions, sorted by bytes, each once.
    std::vector<std::string> getDescriptionNames() const;
    // Every description, ordered by name and then id.
    std::vector<Description> getDescriptions() const;
    // Every link as (linked data or setting Guid, description id), ordered by the Guid.
    std::vector<std::pair<Guid, DescriptionId>> getLinks() const;

    // Links linkedId to the description; replaces an existing link of linkedId. The
    // description is not looked up. Emits.
    void addLink(const DescriptionId& descriptionId, LinkedIdRef linkedId);
    // Links linkedId to the Standard description named name; throws before any change
    // when there is none.
    void addLinkByStandardDescriptionName(const std::string& name, LinkedIdRef linkedId);
    // Removes the link of linkedId, if any. Emits.
    void removeLink(LinkedIdRef linkedId);
    // The id of the description linkedId is linked to, whether or not it exists.
    const DescriptionId& getDescriptionIdByLinkedId(LinkedIdRef linkedId, IfNotFound ifNotFound) const;
    // The value of the description linkedId is linked to.
    const std::string& getDescriptionValueByLinkedId(LinkedIdRef linkedId, IfNotFound ifNotFound) const;
    // The name of the description linkedId is linked to.
    const std::string& getDescriptionNameByLinkedId(LinkedIdRef linkedId, IfNotFound ifNotFound) const;

    // Writes the member "description_storage" (custom descriptions and links) into the
    // archive's current object; writes nothing when there are neither.
    void save(cereal::JSONOutputArchive& archive) const;
    // Reads "description_storage" from the archive's current object, or the old form when it
    // is absent, adding to what the storage holds. Emits once when done.
    void load(cereal::JSONInputArchive& archive);
    // Reads the old form ("custom_descriptions" by name and "guid_description_names") from the
    // archive's current object, adding to what the storage holds. Emits once when done.
    void loadOldVersion(cereal::JSONInputArchive& archive);

private:
    void emit() const;
    // Links the data or setting with that Guid to the description, without emitting.
    void setLink(const DescriptionId& descriptionId, const Guid& linkedId);

    common::PimplPtr<detail::StorageContainers> impl_;
};

}  // namespace domain::scene::model::descriptions
