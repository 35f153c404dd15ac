#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/mpl/size.hpp>
#include <boost/multi_index_container.hpp>

#include "domain/scene/model/detail/notifier_index.h"
#include "domain/scene/model/detail/ranked_bucket_index.h"

namespace domain::scene::model::detail {

// A Boost.MultiIndex container extended with a change notifier and ranked-bucket indices.
//
// Element: the stored record. IndexSpec: the multi-index indices (boost::multi_index::indexed_by).
// Position: where the notifier stands in the index list (see notifier_position).
// IterationIndex: the index whose order a swap reports elements in.
// Ranks: ranked_bucket<Tag, KeyFn> declarations.
//
// Every change goes through this class so that the notifier and the ranks stay exact;
// reading goes through get<Tag>(), whose elements are the records themselves (a node type
// derived from Element when ranks are kept).
template <class Element, class IndexSpec, notifier_position Position, std::size_t IterationIndex, class... Ranks>
class indexed_container {
    static constexpr std::size_t rank_count = sizeof...(Ranks);

public:
    using element_type = Element;
    using node_type = std::conditional_t<rank_count == 0, Element, ranked_bucket_node<Element, rank_count>>;
    using container_type = boost::multi_index_container<node_type, IndexSpec>;
    using iterator = typename container_type::iterator;
    using signal_type = typename notifier_index<Element>::signal_type;
    using bucket_type = std::vector<const node_type*>;

    indexed_container() = default;

    // Copies elements, orders and ranks; the copy's signal has no subscribers.
    indexed_container(const indexed_container& other) {
        // Re-inserting in the iteration order is several times faster than the library's
        // copy, which maps every link of every index through a sorted node table. Nodes
        // carry their ranks, so the buckets are rebuilt as they were.
        reserve(other.size());
        for (const node_type& node : other.container_.template get<IterationIndex>()) {
            container_.insert(node);
        }
        rebuildRanks();
    }

    // Takes the elements of other by exchanging them with an empty container: other's
    // subscribers see every element erased.
    indexed_container(indexed_container&& other) { swap(other); }

    // A copy followed by a swap: subscribers of this container see the old elements
    // erased and the new ones inserted.
    indexed_container& operator=(const indexed_container& other) {
        if (this != &other) {
            indexed_container copy(other);
            swap(copy);
        }
        return *this;
    }

    // Exchanges the elements with other, both sides notifying.
    indexed_container& operator=(indexed_container&& other) {
        if (this != &other) {
            swap(other);
        }
        return *this;
    }

    ~indexed_container() = default;

    // The change signal of this container.
    signal_type& signal() { return notifier_.signal(); }

    // The underlying indices, read-only.
    const container_type& indices() const { return container_; }
    template <class Tag>
    const auto& get() const {
        return container_.template get<Tag>();
    }
    template <std::size_t I>
    const auto& get() const {
        return container_.template get<I>();
    }

    std::size_t size() const { return container_.size(); }
    bool empty() const { return container_.empty(); }

    // Inserts element unless a unique index refuses it; only an accepted element is reported.
    // Taken by reference: each move of an element holding containers of its own allocates,
    // so the element is copied or moved once, straight into its node.
    std::pair<iterator, bool> insert(const Element& element) { return insertNode(element); }
    std::pair<iterator, bool> insert(Element&& element) { return insertNode(std::move(element)); }

    // Erases the element at position (an iterator of any index).
    template <class It>
    void erase(It position) {
        auto it = container_.template project<0>(position);
        if constexpr (Position == notifier_position::first) {
            notifier_.notify(*it, notifier_status::erased);
            unrankNode(*it);
            container_.erase(it);
        } else if (!notifier_.listened()) {
            unrankNode(*it);
            container_.erase(it);
        } else {
            Element erased = *it;
            unrankNode(*it);
            container_.erase(it);
            notifier_.notify(erased, notifier_status::erased);
        }
    }

    // Changes the element at position in place. The change is made on a copy first, so a
    // throwing modifier leaves the element and the indices untouched and reports nothing.
    // A change that a unique index refuses (a key of another element) is not applied and
    // gives false. Since the modifier works on a copy, a copy-on-write element detached
    // inside it is always cloned.
    template <class It, class F>
    bool modify(It position, F&& modifier) {
        auto it = container_.template project<0>(position);
        node_type changed = *it;
        std::invoke(std::forward<F>(modifier), static_cast<Element&>(changed));
        auto oldKeys = keysOf(*it);
        if (!container_.replace(it, std::move(changed))) {
            return false;
        }
        relocateNode(oldKeys, *it, std::make_index_sequence<rank_count>{});
        notifier_.notify(*it, notifier_status::modified);
        return true;
    }

    // Changes the element at position in place, without modify's copy of the whole record:
    // only for a change that cannot throw and leaves every key of the element as it was.
    template <class It, class F>
    void modifyInPlace(It position, F&& modifier) {
        static_assert(std::is_nothrow_invocable_v<F, Element&>, "an in-place change must not throw");
        auto it = container_.template project<0>(position);
        auto oldKeys = keysOf(*it);
        const bool kept = container_.modify(
            it, [&](node_type& node) noexcept { std::invoke(modifier, static_cast<Element&>(node)); });
        // Only a changed key can collide; the library has then dropped the record.
        if (!kept) throw std::logic_error("An in-place change altered a key of the record");
        relocateNode(oldKeys, *it, std::make_index_sequence<rank_count>{});
        notifier_.notify(*it, notifier_status::modified);
    }

    // Erases every element that pred selects, each reported, in one pass over the
    // random-access index Tag and one per touched bucket: the kept elements move to the
    // front in their order, the buckets close up once, and the selected elements are
    // erased from the back. A notifier placed first reports them all before any goes, one
    // placed last after all went. Returns the number erased.
    template <class Tag, class Pred>
    std::size_t eraseIf(Pred&& pred) {
        auto& sequence = container_.template get<Tag>();
        // pred runs once per element: it may be costly (a hash lookup per record).
        std::vector<std::reference_wrapper<const node_type>> order;
        std::vector<std::reference_wrapper<const node_type>> selected;
        order.reserve(sequence.size());
        for (const node_type& node : sequence) {
            if (std::invoke(pred, static_cast<const Element&>(node))) {
                selected.emplace_back(node);
            } else {
                order.emplace_back(node);
            }
        }
        if (selected.empty()) return 0;
        const std::size_t kept = order.size();
        order.insert(order.end(), selected.begin(), selected.end());
        const std::size_t erased = order.size() - kept;
        sequence.rearrange(order.begin());
        std::vector<Element> reported;
        if constexpr (Position == notifier_position::first) {
            for (auto it = sequence.begin() + kept; it != sequence.end(); ++it) {
                notifier_.notify(*it, notifier_status::erased);
            }
        } else if (notifier_.listened()) {
            // Copied only for subscribers: records can be large, and erasing many at once
            // would otherwise copy each one just to drop it.
            reported.assign(sequence.begin() + kept, sequence.end());
        }
        if constexpr (rank_count > 0) {
            std::unordered_set<const node_type*> doomed;
            for (auto it = sequence.begin() + kept; it != sequence.end(); ++it) doomed.insert(&*it);
            unrankMany(sequence.begin() + kept, sequence.end(), doomed, std::make_index_sequence<rank_count>{});
        }
        while (sequence.size() > kept) {
            container_.erase(container_.template project<0>(std::prev(sequence.end())));
        }
        for (const Element& element : reported) notifier_.notify(element, notifier_status::erased);
        return erased;
    }

    // Removes every element without reporting it.
    void clear() {
        container_.clear();
        std::apply([](auto&... index) { (index.clear(), ...); }, ranks_);
    }

    // Exchanges the elements (not the signals) with other. Afterwards this container
    // reports its old elements erased and its new ones inserted, then other does the same.
    void swap(indexed_container& other) {
        container_.swap(other.container_);
        std::apply([&](auto&... mine) { std::apply([&](auto&... theirs) { (mine.swap(theirs), ...); }, other.ranks_); },
                   ranks_);
        notifySwap(other);
        other.notifySwap(*this);
    }

    // Rank of element (an element of this container) in the ranked-bucket index Tag.
    template <class Tag>
    std::uint64_t rank(const Element& element) const {
        static_assert(slotOf<Tag>() < rank_count, "no ranked-bucket index with this tag");
        return static_cast<const node_type&>(element).ranks[slotOf<Tag>()];
    }

    // The elements whose Tag key is key, in rank order.
    template <class Tag, class Key>
    const bucket_type& bucket(const Key& key) const {
        static_assert(slotOf<Tag>() < rank_count, "no ranked-bucket index with this tag");
        return std::get<slotOf<Tag>()>(ranks_).bucket(key);
    }

    // Gives every hashed index room for n elements without rehashing.
    void reserve(std::size_t n) { reserveIndices(n, std::make_index_sequence<index_count>{}); }

private:
    template <class E>
    std::pair<iterator, bool> insertNode(E&& element) {
        auto result = container_.emplace(std::forward<E>(element));
        if (!result.second) {
            return result;
        }
        const node_type& node = *result.first;
        rankNode(node);
        try {
            notifier_.notify(node, notifier_status::inserted);
        } catch (...) {
            unrankNode(node);
            container_.erase(result.first);
            throw;
        }
        return result;
    }

    static constexpr std::size_t index_count = boost::mpl::size<typename container_type::index_type_list>::value;

    template <class R>
    using key_of = std::decay_t<std::invoke_result_t<typename R::key_fn, const Element&>>;

    template <class Seq>
    struct rank_tuple;
    template <std::size_t... I>
    struct rank_tuple<std::index_sequence<I...>> {
        using type = std::tuple<ranked_bucket_index<node_type, key_of<Ranks>, I>...>;
    };
    using ranks_type = typename rank_tuple<std::make_index_sequence<rank_count>>::type;

    template <class Tag>
    static constexpr std::size_t slotOf() {
        std::size_t slot = 0;
        std::size_t found = rank_count;
        ((std::is_same_v<Tag, typename Ranks::tag>&& found == rank_count ? found = slot : 0, ++slot), ...);
        return found;
    }

    std::tuple<key_of<Ranks>...> keysOf(const Element& element) const { return {typename Ranks::key_fn{}(element)...}; }

    void rankNode(const node_type& node) { rankNode(node, std::make_index_sequence<rank_count>{}); }
    template <std::size_t... I>
    void rankNode(const node_type& node, std::index_sequence<I...>) {
        (std::get<I>(ranks_).insert_into_bucket(typename Ranks::key_fn{}(node), node), ...);
    }

    void unrankNode(const node_type& node) { unrankNode(node, std::make_index_sequence<rank_count>{}); }
    template <std::size_t... I>
    void unrankNode(const node_type& node, std::index_sequence<I...>) {
        (std::get<I>(ranks_).erase_from_bucket(typename Ranks::key_fn{}(node), node.ranks[I]), ...);
    }

    template <class It, class Doomed, std::size_t... I>
    void unrankMany(It begin, It end, const Doomed& doomed, std::index_sequence<I...>) {
        (unrankManyIn<I>(begin, end, doomed), ...);
    }
    template <std::size_t I, class It, class Doomed>
    void unrankManyIn(It begin, It end, const Doomed& doomed) {
        using R = std::tuple_element_t<I, std::tuple<Ranks...>>;
        std::unordered_set<key_of<R>, key_hash<key_of<R>>> keys;
        for (auto it = begin; it != end; ++it) keys.insert(typename R::key_fn{}(*it));
        std::get<I>(ranks_).erase_many(keys, doomed);
    }

    template <std::size_t... I>
    void relocateNode(const std::tuple<key_of<Ranks>...>& oldKeys, const node_type& node, std::index_sequence<I...>) {
        (std::get<I>(ranks_).relocate(std::get<I>(oldKeys), typename Ranks::key_fn{}(node), node), ...);
    }

    void rebuildRanks() {
        if constexpr (rank_count > 0) {
            for (const node_type& node : container_) {
                placeNode(node, std::make_index_sequence<rank_count>{});
            }
        }
    }
    template <std::size_t... I>
    void placeNode(const node_type& node, std::index_sequence<I...>) {
        (std::get<I>(ranks_).place(typename Ranks::key_fn{}(node), node), ...);
    }

    // other holds what this container held before a swap.
    void notifySwap(const indexed_container& other) {
        if (notifier_.signal().empty()) {
            return;
        }
        for (const node_type& node : other.container_.template get<IterationIndex>()) {
            notifier_.notify(node, notifier_status::erased);
        }
        for (const node_type& node : container_.template get<IterationIndex>()) {
            notifier_.notify(node, notifier_status::inserted);
        }
    }

    template <std::size_t... I>
    void reserveIndices(std::size_t n, std::index_sequence<I...>) {
        (reserveIndex(container_.template get<I>(), n), ...);
    }
    template <class Index>
    static void reserveIndex(Index& index, std::size_t n) {
        if constexpr (requires {
                          index.max_load_factor();
                          index.rehash(n);
                      }) {
            const float loadFactor = index.max_load_factor();
            const auto wanted = static_cast<std::size_t>(std::ceil(static_cast<double>(n) / loadFactor));
            if (index.bucket_count() < wanted || index.size() > index.max_load_factor() * index.bucket_count()) {
                index.rehash(wanted);
            }
        }
    }

    container_type container_;
    ranks_type ranks_;
    notifier_index<Element> notifier_;
};

}  // namespace domain::scene::model::detail
