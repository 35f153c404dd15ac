// The JSON form of the descriptions storage, current and old.

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include <gsl/util>

#include "common/json/archive_members.h"
#include "domain/scene/model/descriptions/detail/storage_containers.h"
#include "domain/scene/model/descriptions/storage.h"
#include "logger/scoped_logger.h"

namespace domain::scene::model::descriptions {

namespace json = common::json;

void Storage::save(cereal::JSONOutputArchive& archive) const {
    const auto custom = impl_->descriptions.get<detail::byType>().equal_range(Description::Type::Custom);
    const bool hasCustom = custom.first != custom.second;
    const bool hasLinks = !impl_->links.empty();
    if (!hasCustom && !hasLinks) return;

    json::startObjectMember(archive, "description_storage");
    if (hasCustom) {
        std::vector<const Description*> sorted;
        for (auto it = custom.first; it != custom.second; ++it) sorted.push_back(&*it);
        std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
        json::startArrayMember(archive, "custom_descriptions");
        for (const Description* description : sorted) {
            archive.startNode();
            json::writeMember(archive, "id", to_string(description->id));
            json::writeMember(archive, "name", description->name);
            json::writeMember(archive, "value", description->value);
            archive.finishNode();
        }
        archive.finishNode();
    }
    if (hasLinks) {
        std::vector<const detail::Link*> sorted;
        sorted.reserve(impl_->links.size());
        for (const auto& link : impl_->links) sorted.push_back(&link);
        // By description id as the format asks; by linked id among those, so files are reproducible.
        std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
            return std::tie(a->descriptionId, a->linkedId) < std::tie(b->descriptionId, b->linkedId);
        });
        json::startArrayMember(archive, "links");
        for (const detail::Link* link : sorted) {
            archive.startNode();
            json::writeMember(archive, "description_id", to_string(link->descriptionId));
            json::writeMember(archive, "linked_id", to_string(link->linkedId));
            archive.finishNode();
        }
        archive.finishNode();
    }
    archive.finishNode();
}

void Storage::load(cereal::JSONInputArchive& archive) {
    if (!json::enterOptionalNode(archive, "description_storage")) {
        loadOldVersion(archive);
        return;
    }

    std::size_t count = 0;
    if (json::enterOptionalArray(archive, "custom_descriptions", count)) {
        for (std::size_t i = 0; i < count; ++i) {
            // Each element's texts start empty: an id must never carry over from the element before.
            std::string idText, name, value;
            json::enterObjectElement(archive);
            const bool hasId = json::readOptional(archive, "id", idText);
            json::readOptional(archive, "name", name);
            json::readOptional(archive, "value", value);
            archive.finishNode();
            if (!hasId) {
                VK_LOG(Warning) << "descriptions::Storage::load: custom description " << i << " has no \"id\"; skipped";
                continue;
            }
            // A repeated id keeps the first description.
            impl_->descriptions.insert(Description{DescriptionId(Guid::fromString(idText)), std::move(name),
                                                   std::move(value), Description::Type::Custom});
        }
        archive.finishNode();
    }
    if (json::enterOptionalArray(archive, "links", count)) {
        for (std::size_t i = 0; i < count; ++i) {
            std::string descriptionIdText, linkedIdText;
            json::enterObjectElement(archive);
            const bool hasDescriptionId = json::readOptional(archive, "description_id", descriptionIdText);
            const bool hasLinkedId = json::readOptional(archive, "linked_id", linkedIdText);
            archive.finishNode();
            if (!hasDescriptionId || !hasLinkedId) {
                VK_LOG(Warning) << "descriptions::Storage::load: link " << i << " has no \""
                                << (hasDescriptionId ? "linked_id" : "description_id") << "\"; skipped";
                continue;
            }
            // A repeated linked id keeps the first link.
            impl_->links.insert(
                detail::Link{DescriptionId(Guid::fromString(descriptionIdText)), Guid::fromString(linkedIdText)});
        }
        archive.finishNode();
    }
    archive.finishNode();
    emit();
}

void Storage::loadOldVersion(cereal::JSONInputArchive& archive) {
    {
        // Observers hear of the whole read once, not of each description and link; the own
        // signal comes back however the read ends, so no observer is ever lost.
        boost::signals2::signal<void()> muted;
        impl_->changed.swap(muted);
        const auto restore = gsl::finally([&] { impl_->changed.swap(muted); });

        std::size_t count = 0;
        if (json::enterOptionalArray(archive, "custom_descriptions", count)) {
            for (std::size_t i = 0; i < count; ++i) {
                std::string name, value;
                json::enterObjectElement(archive);
                json::readOptional(archive, "description_name", name);
                json::readOptional(archive, "description_value", value);
                archive.finishNode();
                addCustomDescription(std::move(name), std::move(value));
            }
            archive.finishNode();
        }
        if (json::enterOptionalArray(archive, "guid_description_names", count)) {
            for (std::size_t i = 0; i < count; ++i) {
                std::string idText, name;
                json::enterObjectElement(archive);
                json::readOptional(archive, "data_id", idText);
                json::readOptional(archive, "description_name", name);
                archive.finishNode();
                const Guid linkedId = Guid::fromString(idText);
                setLink(getAnyDescriptionIdByName(name, IfNotFound::Throw), linkedId);
            }
            archive.finishNode();
        }
    }
    emit();
}

}  // namespace domain::scene::model::descriptions
