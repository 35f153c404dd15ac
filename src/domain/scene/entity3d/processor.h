#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "common/generic_id.h"
#include "domain/scene/entity3d/entity3d_id.h"

namespace domain::scene::entity3d {

// An entity processor: a table of interface records keyed by their type. Built by its
// creator (registerInterface, then assigning methods), then only read.
class Processor {
public:
    // Inserts an all-empty record of type I and returns it for assigning methods.
    // std::runtime_error "interface {} already exists" when I is registered already.
    template <class I>
    I& registerInterface() {
        auto [it, inserted] = interfaces_.try_emplace(std::type_index(typeid(I)));
        if (!inserted) throwDuplicate(typeid(I));
        it->second = I{};
        return *std::any_cast<I>(&it->second);
    }
    // The record of type I; null when absent.
    template <class I>
    const I* findInterface() const {
        auto it = interfaces_.find(std::type_index(typeid(I)));
        return it == interfaces_.end() ? nullptr : std::any_cast<I>(&it->second);
    }

private:
    [[noreturn]] static void throwDuplicate(const std::type_info& type);

    std::unordered_map<std::type_index, std::any> interfaces_;
};

// Id of a registered processor.
using ProcessorId = common::GenericId<Processor>;

}  // namespace domain::scene::entity3d
