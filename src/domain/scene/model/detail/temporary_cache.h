#pragma once

// The per-thread cache of Temporary, private to its source and its tests.

#include <algorithm>
#include <iterator>
#include <vector>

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

    // Erases least recently used entries until at most n remain. Entries being filled stay,
    // and so does the most recent one unless n is 0: the cache may hold more while
    // evaluations nest.
    void trim(std::uint64_t n) {
        auto& sequence = entries.get<Sequence>();
        for (auto it = sequence.begin(); sequence.size() > n && it != sequence.end();) {
            if (n != 0 && std::next(it) == sequence.end()) break;
            it = isFilling(*it) ? std::next(it) : sequence.erase(it);
        }
    }
    // Erases every entry not being filled.
    void drop() {
        if (filling.empty()) {
            entries.clear();
        } else {
            trim(0);
        }
    }
    bool isFilling(const Entry& entry) const {
        return std::find(filling.begin(), filling.end(), &entry) != filling.end();
    }

    Entries entries;
    // The Temporary's generation this cache last synchronised with.
    std::uint64_t generation = 0;
    // Entries whose evaluation is running on this thread, innermost last: an evaluation may
    // read other frames of the same Temporary, which must not evict the storage it fills.
    std::vector<const Entry*> filling;
};

}  // namespace domain::scene::model
