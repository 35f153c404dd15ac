#include "domain/scene/session/entity_access/strategy.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/zvk_exception.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"
#include "logger/scoped_logger.h"

namespace domain::scene::session::entity_access {

namespace {
std::string processorName(const entity3d::Processor* p) {
    using entity3d::interfaces::Identity;
    const auto* identity = p->findInterface<Identity>();
    return identity && identity->isDef<Identity::processorName>() ? identity->get<Identity::processorName>()()
                                                                  : std::string("unknown");
}

void dumpCommitInfo(const std::vector<const Operation*>& operations) {
    std::vector<std::string> names;
    std::unordered_set<const entity3d::Processor*> seen;
    for (const Operation* operation : operations) {
        for (const auto* p : operation->processors) {
            if (operations.size() == 1 || seen.insert(p).second) names.push_back(processorName(p));
        }
    }
    VK_LOG(Info) << fmt::format("Committers: {}", fmt::join(names, ", "));
}
}  // namespace

Strategy::Strategy(Scene& scene) : Strategy(scene, "Change animation") {}

Strategy::Strategy(Scene& scene, std::string name) : sessionControl(scene), name(std::move(name)) {}

Strategy::~Strategy() {
    // Left open, the session would refuse every later session of the scene.
    if (!session) return;
    Session* open = session;
    try {
        discard();
    } catch (const std::exception& e) {
        VK_LOG(Error) << "Strategy '" << name << "': " << e.what();
    }
    deactivate();
    try {
        sessionControl.cancelSession(open);
    } catch (const std::exception& e) {
        VK_LOG(Error) << "Strategy '" << name << "' could not cancel its session: " << e.what();
    }
}

void Strategy::activate() {
    if (session) throw common::ZvkException(fmt::format("Strategy::activate: session exists '{}'", name));
    Session* opened = sessionControl.startSession(name);
    context = std::make_unique<ExecutionContext>(sessionControl.getScene(), *opened);
    session = opened;
}

void Strategy::updateWithSession(const std::function<void(Session&)>& fn) {
    if (!session) throw common::ZvkException(fmt::format("Strategy::update: strategy is not activated '{}'", name));
    sessionControl.inSession(InSession{fn, name, false, session});
}

void Strategy::update(const Operation& operation) {
    updateWithSession([&](Session&) {
        discard();
        execute(*context, operation, std::ref(snapshot));
    });
}

void Strategy::update(const std::vector<Operation>& operations) {
    updateWithSession([&](Session&) {
        if (operations.empty())
            throw common::ZvkException(fmt::format("Strategy::update: operations are empty '{}'", name));
        discard();
        for (const auto& operation : operations) execute(*context, operation, std::ref(snapshot));
    });
}

void Strategy::commitWithSession(const std::function<void(Session&)>& fn) {
    if (!session) throw common::ZvkException(fmt::format("Strategy::commit: strategy is not activated '{}'", name));
    Session* open = session;
    struct Deactivate {
        Strategy& strategy;
        ~Deactivate() { strategy.deactivate(); }
    } deactivateAfter{*this};
    sessionControl.inSession(InSession{fn, name, true, open});
}

void Strategy::commitOperations(const std::vector<const Operation*>& operations) {
    commitWithSession([&](Session&) {
        if (operations.empty())
            throw common::ZvkException(fmt::format("Strategy::commit: operations are empty '{}'", name));
        discard();
        for (const Operation* operation : operations) execute(*context, *operation);
        context.reset();
    });
    dumpCommitInfo(operations);
}

void Strategy::commit(const Operation& operation) {
    commitOperations({&operation});
}

void Strategy::commit(const std::vector<Operation>& operations) {
    std::vector<const Operation*> list;
    for (const auto& operation : operations) list.push_back(&operation);
    commitOperations(list);
}

void Strategy::rollback() {
    if (!session) throw common::ZvkException(fmt::format("Strategy::rollback: strategy is not activated '{}'", name));
    discard();
    Session* open = session;
    deactivate();
    sessionControl.cancelSession(open);
}

void Strategy::discard() {
    const Scene& scene = sessionControl.getScene();
    std::erase_if(snapshot.savedFrames, [&](const auto& entry) { return !validSnapshot(scene, entry.second); });
    if (!snapshot.savedFrames.empty()) {
        auto& animation = session->takeAnimation(false);
        for (auto& [frame, storage] : snapshot.savedFrames) {
            if (frame >= animation.size()) throw std::out_of_range("vector::at invalid subscript");
            animation[frame] = std::move(storage);
        }
        snapshot.savedFrames.clear();
    }
    if (context) {
        for (unsigned long frame : snapshot.frames) context->discardState(frame);
    }
}

void Strategy::deactivate() {
    session = nullptr;
    context.reset();
    snapshot.savedFrames.clear();
}

}  // namespace domain::scene::session::entity_access
