#pragma once

// The per-thread cache of Temporary, private to its source and its tests.

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include "domain/scene/model/temporary.h"

namespace domain::scene::model {

class Temporary::LocalCache {
public:
    using Entries = boost::multi_index_container<
        Entry, boost::multi_index::indexed_by<
                   boost::multi_index::hashed_unique<boost::multi_index::tag<byFrame>,
                                                     boost::multi_index::member<Entry, std::uint64_t, &Entry::frame>>,
                   boost::multi_index::random_access<boost::multi_index::tag<Sequence>>>>;

    // Erases least recently used entries until at most n remain.
    void trim(std::uint64_t n) {
        auto& sequence = entries.get<Sequence>();
        while (sequence.size() > n) {
            sequence.pop_front();
        }
    }

    Entries entries;
    // The Temporary's generation this cache last synchronised with.
    std::uint64_t generation = 0;
};

}  // namespace domain::scene::model
