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

Strategy::Strategy(Scene& scene, std::string name) : sessionControl_(scene), name_(std::move(name)) {}

Strategy::~Strategy() {
    // Left open, the session would refuse every later session of the scene.
    if (!session_) return;
    Session* open = session_;
    try {
        discard();
    } catch (const std::exception& e) {
        VK_LOG(Error) << "Strategy '" << name_ << "': " << e.what();
    }
    deactivate();
    try {
        sessionControl_.cancelSession(open);
    } catch (const std::exception& e) {
        VK_LOG(Error) << "Strategy '" << name_ << "' could not cancel its session: " << e.what();
    }
}

void Strategy::activate() {
    if (session_) throw common::ZvkException(fmt::format("Strategy::activate: session exists '{}'", name_));
    Session* opened = sessionControl_.startSession(name_);
    context_ = std::make_unique<ExecutionContext>(sessionControl_.getScene(), *opened);
    session_ = opened;
}

void Strategy::updateWithSession(const std::function<void(Session&)>& fn) {
    if (!session_) throw common::ZvkException(fmt::format("Strategy::update: strategy is not activated '{}'", name_));
    sessionControl_.inSession(InSession{fn, name_, false, session_});
}

void Strategy::update(const Operation& operation) {
    updateWithSession([&](Session&) {
        discard();
        execute(*context_, operation, std::ref(snapshot_));
    });
}

void Strategy::update(const std::vector<Operation>& operations) {
    updateWithSession([&](Session&) {
        if (operations.empty())
            throw common::ZvkException(fmt::format("Strategy::update: operations are empty '{}'", name_));
        discard();
        for (const auto& operation : operations) execute(*context_, operation, std::ref(snapshot_));
    });
}

void Strategy::commitWithSession(const std::function<void(Session&)>& fn) {
    if (!session_) throw common::ZvkException(fmt::format("Strategy::commit: strategy is not activated '{}'", name_));
    Session* open = session_;
    struct Deactivate {
        Strategy& strategy;
        ~Deactivate() { strategy.deactivate(); }
    } deactivateAfter{*this};
    sessionControl_.inSession(InSession{fn, name_, true, open});
}

void Strategy::commitOperations(const std::vector<const Operation*>& operations) {
    commitWithSession([&](Session&) {
        if (operations.empty())
            throw common::ZvkException(fmt::format("Strategy::commit: operations are empty '{}'", name_));
        discard();
        for (const Operation* operation : operations) execute(*context_, *operation);
        context_.reset();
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
    if (!session_) throw common::ZvkException(fmt::format("Strategy::rollback: strategy is not activated '{}'", name_));
    discard();
    Session* open = session_;
    deactivate();
    sessionControl_.cancelSession(open);
}

void Strategy::discard() {
    const Scene& scene = sessionControl_.getScene();
    std::erase_if(snapshot_.savedFrames, [&](const auto& entry) { return !validSnapshot(scene, entry.second); });
    if (!snapshot_.savedFrames.empty()) {
        auto& animation = session_->takeAnimation(false);
        for (auto& [frame, storage] : snapshot_.savedFrames) {
            if (frame >= animation.size()) throw std::out_of_range("vector::at invalid subscript");
            animation[frame] = std::move(storage);
        }
        snapshot_.savedFrames.clear();
    }
    if (context_) {
        for (unsigned long frame : snapshot_.frames) context_->discardState(frame);
    }
}

void Strategy::deactivate() {
    session_ = nullptr;
    context_.reset();
    snapshot_.savedFrames.clear();
}

}  // namespace domain::scene::session::entity_access
