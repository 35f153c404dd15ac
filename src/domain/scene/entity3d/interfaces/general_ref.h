#pragma once

#include <any>
#include <typeindex>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processor.h"

namespace domain::scene::entity3d::interfaces {

// A copyable reference to one interface record of one processor; the pointer is null when
// the processor lacks it. Users expect one fixed interface type.
class GeneralRef {
public:
    // An empty reference: taking a pointer out of it throws std::bad_any_cast.
    GeneralRef() = default;
    // Wraps the pointer (possibly null) to a record of type I.
    template <class I>
    explicit GeneralRef(const I* record) : holder_(record) {}

    // The reference to processor's record of type I.
    template <class I>
    static GeneralRef of(const Processor& processor) {
        return GeneralRef(processor.findInterface<I>());
    }
    // The held pointer; std::bad_any_cast when empty or of another interface type.
    template <class I>
    const I* get() const {
        return std::any_cast<const I*>(holder_);
    }

private:
    std::any holder_;
};

// The first behaviour of class T that the referenced Behaviours record gives for id; null
// when none. std::bad_any_cast when ref is empty or of another interface.
template <class T>
const T* findFirstBehaviour(const GeneralRef& ref, const Entity3d_id& id) {
    const Behaviours* record = ref.get<Behaviours>();
    const std::type_index type(typeid(T));
    auto found = record && record->template isDef<Behaviours::behaviours>()
                     ? record->template get<Behaviours::behaviours>()(type, id)
                     : findFirstEntityFn(type, id);
    return found.empty() ? nullptr : static_cast<const T*>(found.front());
}

}  // namespace domain::scene::entity3d::interfaces
