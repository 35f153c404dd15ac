#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace dto {

class Dto;
class IDto;
class IPrinter;

// Copy, destruction and printing of a whole subtree with an explicit work list instead of one call
// per level, so that the depth of a record never bounds what the stack can take.
class TreeWalk {
public:
    // A deep copy of the node and its subtree.
    static std::unique_ptr<IDto> copy(const IDto& root);
    // Gives `target` a deep copy of `source`; inside a running copy, only queues it.
    static void copyInto(const IDto& source, Dto& target);
    // Destroys the node and its subtree; inside a running destruction, only queues it.
    static void destroy(std::unique_ptr<IDto> node) noexcept;
    // Walks the node and its subtree into the printer in document order.
    static void print(const IDto& root, IPrinter* printer);

private:
    using PendingCopies = std::vector<std::pair<const IDto*, Dto*>>;
    // A copy of the node whose children hold only their scalars; children with nodes are queued.
    static std::unique_ptr<IDto> shallowCopy(const IDto& source);
};

}  // namespace dto
