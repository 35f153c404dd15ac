#pragma once

#include <functional>
#include <string>

namespace domain::scene {
class Scene;
}

namespace domain::scene::session {

class Session;

// A request to run fn in a session: a new one named name when session is null.
struct InSession {
    std::function<void(Session&)> fn;
    std::string name;
    // Finish the session after fn; else send an intermediate event and keep it open.
    bool finish = true;
    Session* session = nullptr;
};

// Opens, continues, finishes and cancels the sessions of a scene; cheap to make.
class SessionControl {
public:
    explicit SessionControl(Scene& scene) : scene_(&scene) {}

    // Opens the scene's session; common::ZvkException for an empty name, while a session
    // command's undo or redo runs, or while a session is open.
    Session* startSession(const std::string& name);
    // Runs one request. A std::exception in fn (or the finish) goes to the event log
    // (false) or is rethrown without one; a finishing request's session is cancelled.
    bool inSession(const InSession& request);
    // Finishes the open session s and destroys it.
    void finishSession(const Session* s);
    // Cancels the open session s and destroys it; nothing without an open session.
    void cancelSession(const Session* s);
    Scene& getScene() const { return *scene_; }

private:
    Scene* scene_;
};

}  // namespace domain::scene::session
