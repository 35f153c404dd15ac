#pragma once

#include <boost/signals2/signal.hpp>

#include "domain/scene/model/detail/notifier_status.h"

namespace domain::scene::model::detail {

// Where a container's notifier stands among its indices. With the notifier first, an
// element is reachable through every index while its insertion or erasure is reported;
// with the notifier last, an erased element is already unlinked from the other indices.
// An insertion is reported once every index has accepted the element, in both positions;
// a slot that throws undoes the insertion.
enum class notifier_position { first, last };

// The change signal of one container. Subscribers belong to the container object: copies
// and moved-to containers get a new signal without subscribers.
template <class Element>
class notifier_index {
public:
    using signal_type = boost::signals2::signal<void(const Element&, notifier_status)>;

    notifier_index() = default;
    notifier_index(const notifier_index&) {}
    notifier_index& operator=(const notifier_index&) { return *this; }

    // The signal subscribers connect to.
    signal_type& signal() { return signal_; }

    // Whether a report would reach anyone: without subscribers, copies kept only to be
    // reported can be skipped.
    bool listened() const { return !signal_.empty(); }

    // Reports one change of element.
    void notify(const Element& element, notifier_status status) {
        if (!signal_.empty()) {
            signal_(element, status);
        }
    }

private:
    signal_type signal_;
};

}  // namespace domain::scene::model::detail
