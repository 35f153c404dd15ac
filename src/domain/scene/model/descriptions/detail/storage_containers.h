#pragma once

// Private to the descriptions storage: the indexed containers behind Storage.

#include <functional>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ranked_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/signals2/signal.hpp>

#include "domain/scene/model/descriptions/description.h"

namespace domain::scene::model::descriptions::detail {

// One data or setting linked to one description.
struct Link {
    // The description, which need not exist.
    DescriptionId descriptionId;
    // The Guid of the linked data or setting id.
    Guid linkedId;
};

// Names as bytes (a prefix first), then ids in Guid order.
struct DescriptionNameAndIdCompare {
    bool operator()(const Description& a, const Description& b) const noexcept {
        const int byName = a.name.compare(b.name);
        return byName != 0 ? byName < 0 : a.id < b.id;
    }
};

// Index tags.
struct byId {};
struct byName {};
struct byType {};
struct byNameAndId {};
struct byObjectId {};

namespace mi = boost::multi_index;

using DescriptionContainer = mi::multi_index_container<
    Description,
    mi::indexed_by<
        mi::hashed_unique<mi::tag<byId>, mi::member<Description, DescriptionId, &Description::id>,
                          std::hash<DescriptionId>>,
        mi::hashed_non_unique<mi::tag<byName>, mi::member<Description, std::string, &Description::name>>,
        mi::hashed_non_unique<mi::tag<byType>, mi::member<Description, Description::Type, &Description::type>>,
        mi::ranked_unique<mi::tag<byNameAndId>, mi::identity<Description>, DescriptionNameAndIdCompare>>>;

using LinkContainer = mi::multi_index_container<
    Link,
    mi::indexed_by<mi::hashed_unique<mi::tag<byObjectId>, mi::member<Link, Guid, &Link::linkedId>, std::hash<Guid>>,
                   mi::hashed_non_unique<mi::tag<byId>, mi::member<Link, DescriptionId, &Link::descriptionId>,
                                         std::hash<DescriptionId>>>>;

// The state of a Storage, in this order: change signal, descriptions, links.
struct StorageContainers {
    // Called once after each change; mutable so that const storages can be observed.
    mutable boost::signals2::signal<void()> changed;
    DescriptionContainer descriptions;
    LinkContainer links;
};

}  // namespace domain::scene::model::descriptions::detail
