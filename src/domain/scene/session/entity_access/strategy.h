#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/scene/session/entity_access/execute.h"
#include "domain/scene/session/session_control.h"

namespace domain::scene::session::entity_access {

// One interactive edit (a gizmo drag) kept inside one open session: every update starts
// again from the frames as they were at activation; commit records one undo step, rollback
// none. Destroying an active strategy rolls it back.
class Strategy {
public:
    explicit Strategy(Scene& scene);
    Strategy(Scene& scene, std::string name);
    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;
    ~Strategy();

    // Opens the session; common::ZvkException when already active.
    void activate();
    // Undoes the previous update and runs the operation(s), keeping the session open.
    void update(const Operation& operation);
    void update(const std::vector<Operation>& operations);
    void updateWithSession(const std::function<void(Session&)>& fn);
    // Undoes the previous update, runs the operation(s) and finishes the session.
    void commit(const Operation& operation);
    void commit(const std::vector<Operation>& operations);
    void commitWithSession(const std::function<void(Session&)>& fn);
    // Undoes the previous update and cancels the session.
    void rollback();
    // Restores the frames saved by the updates and the processors' state at the latest
    // update's frames.
    void discard();
    // Whether a session is open.
    bool isActive() const { return session_ != nullptr; }

private:
    void deactivate();
    void commitOperations(const std::vector<const Operation*>& operations);

    std::unique_ptr<ExecutionContext> context_;
    UpdateSnapshotType snapshot_;
    SessionControl sessionControl_;
    Session* session_ = nullptr;
    std::string name_;
};

}  // namespace domain::scene::session::entity_access
