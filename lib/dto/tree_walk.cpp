#include "dto/tree_walk.h"

#include <typeinfo>

#include "dto/array.h"
#include "dto/dto.h"
#include "dto/i_printer.h"
#include "dto/object.h"

namespace dto {

namespace {

// Exact kinds only: a node class derived from these keeps its own behaviour.
bool isObject(const IDto& node) {
    return typeid(node) == typeid(Object);
}

bool isArray(const IDto& node) {
    return typeid(node) == typeid(Array);
}

// The work lists of the copy and the destruction running on this thread, if any. Child records
// copied or destroyed while one runs hand their nodes to it instead of recursing.
thread_local std::vector<std::pair<const IDto*, Dto*>>* runningCopy = nullptr;
thread_local std::vector<std::unique_ptr<IDto>>* runningDestruction = nullptr;

template <class T>
class Running {
public:
    Running(T*& slot, T* list) : slot_(slot), previous_(slot) { slot_ = list; }
    ~Running() { slot_ = previous_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    T*& slot_;
    T* previous_;
};

}  // namespace

std::unique_ptr<IDto> TreeWalk::shallowCopy(const IDto& source) {
    // The copied containers' children are copy-constructed in place, each queueing its node.
    if (isObject(source)) {
        return std::make_unique<Object>(static_cast<const Object&>(source));
    }
    if (isArray(source)) {
        return std::make_unique<Array>(static_cast<const Array&>(source));
    }
    // Another kind copies itself; its own records may live in temporaries, so nothing is queued.
    Running<PendingCopies> none(runningCopy, nullptr);
    return source.copy();
}

std::unique_ptr<IDto> TreeWalk::copy(const IDto& root) {
    PendingCopies pending;
    Running<PendingCopies> running(runningCopy, &pending);
    std::unique_ptr<IDto> result = shallowCopy(root);
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        target->node_ = shallowCopy(*source);
    }
    return result;
}

void TreeWalk::copyInto(const IDto& source, Dto& target) {
    if (runningCopy != nullptr) {
        runningCopy->emplace_back(&source, &target);
    } else {
        target.node_ = copy(source);
    }
}

void TreeWalk::destroy(std::unique_ptr<IDto> node) noexcept {
    if (runningDestruction != nullptr) {
        try {
            runningDestruction->push_back(std::move(node));
            return;
        } catch (...) {
            // No memory for the work list: this one goes the ordinary way, level by level.
        }
        return;
    }
    std::vector<std::unique_ptr<IDto>> pending;
    Running<std::vector<std::unique_ptr<IDto>>> running(runningDestruction, &pending);
    node.reset();
    while (!pending.empty()) {
        std::unique_ptr<IDto> next = std::move(pending.back());
        pending.pop_back();
        next.reset();
    }
}

void TreeWalk::print(const IDto& root, IPrinter* printer) {
    struct Frame {
        const IDto* node;
        bool object;
        std::size_t next;
    };
    std::vector<Frame> open;
    const auto enter = [&](const IDto& node) {
        if (isObject(node)) {
            printer->openObject();
            open.push_back({&node, true, 0});
        } else if (isArray(node)) {
            printer->openArray();
            open.push_back({&node, false, 0});
        } else {
            node.print(printer);
        }
    };
    const auto visit = [&](const Dto& child) {
        if (child.node_) {
            enter(*child.node_);
        } else {
            printer->printValue(child.scalar_);
        }
    };
    enter(root);
    while (!open.empty()) {
        Frame& frame = open.back();
        if (frame.object) {
            const auto& object = static_cast<const Object&>(*frame.node);
            if (frame.next == object.keys_.size()) {
                open.pop_back();
                printer->closeObject();
                continue;
            }
            const std::string& key = object.keys_[frame.next++];
            printer->printKey(key);
            visit(object.children_.find(key)->second);  // frame may move from here on
        } else {
            const auto& array = static_cast<const Array&>(*frame.node);
            if (frame.next == array.children_.size()) {
                open.pop_back();
                printer->closeArray();
                continue;
            }
            visit(array.children_[frame.next++]);
        }
    }
}

}  // namespace dto
