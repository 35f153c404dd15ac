#include "domain/scene/session/session_control.h"

#include <fmt/format.h>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"
#include "domain/scene/text_of_exception.h"
#include "logger/scoped_logger.h"

namespace domain::scene::session {

Session* SessionControl::startSession(const std::string& name) {
    if (name.empty()) {
        throw common::ZvkException("SessionControl::startSession: empty name");
    }
    if (scene->sessionsForbidden) {
        throw common::ZvkException(fmt::format("SessionControl::startSession: forbidden; name: {}", name));
    }
    if (scene->session) {
        throw common::ZvkException(
            fmt::format("SessionControl::getSession; session exists; current name: {}; new name: {}",
                        scene->session->getName(), name));
    }
    auto& manager = *scene->additiveLayersManager;
    auto& current = manager.getCurrentLayerNonConst();
    detail::Init init;
    init.name = name;
    init.scene = scene;
    init.topology = &scene->topology;
    init.update = scene->update.get();
    init.interpolator = &current.interpolator;
    init.velocities = scene->velocities.get();
    init.dataClusters = &scene->dataClusters;
    init.layers = &current.layers;
    init.layersSelector = &scene->layersSelector;
    init.selector = scene->selector.get();
    init.animation = &manager.getTargetAnimationNonConst();
    init.statics = &scene->statics;
    init.settings = &scene->settings;
    init.currentFrame = &scene->currentFrame;
    init.tools = &scene->sessionTools;
    init.additiveLayersManager = &manager;
    init.descriptions = scene->descriptionStorage.get();
    scene->session = std::make_unique<Session>(std::move(init));
    scene->session->setLogging(scene->sessionStepLog, scene->sessionTracing);
    manager.onStartSession();
    return scene->session.get();
}

bool SessionControl::inSession(const InSession& request) {
    Session* session = request.session != nullptr ? request.session : startSession(request.name);
    const auto cancel = [&] {
        if (!request.finish) {
            return;
        }
        try {
            cancelSession(session);
        } catch (const std::exception& e) {
            // Nothing can restore the scene now; going on would build on a broken state.
            VK_LOG(Fatal) << "SessionControl::inSession: cancel failed: " << e.what();
        }
    };
    try {
        if (!request.fn) {
            throw std::bad_function_call();
        }
        request.fn(*session);
        if (request.finish) {
            finishSession(session);
        } else {
            session->endWithoutFinish();
        }
        return true;
    } catch (const std::exception&) {
        auto* eventLog = scene->eventLog;
        if (eventLog == nullptr) {
            cancel();
            throw;
        }
        const auto text = textOfException(std::current_exception(), scene->topology);
        eventLog->process(text, common::IMessageHandler::Level::Error, {}, true);
        cancel();
        return false;
    }
}

void SessionControl::finishSession(const Session* s) {
    if (!scene->session) {
        throw common::ZvkException("SessionControl::finishSession; no session");
    }
    if (s != scene->session.get()) {
        throw common::ZvkException("SessionControl::finishSession; wrong session object");
    }
    scene->session->finish();
    scene->session.reset();
}

void SessionControl::cancelSession(const Session* s) {
    if (!scene->session) {
        return;
    }
    if (s != scene->session.get()) {
        throw common::ZvkException("SessionControl::cancelSession; wrong session object");
    }
    struct Release {
        std::unique_ptr<Session>& session;
        ~Release() { session.reset(); }
    } release{scene->session};
    scene->session->cancel();
}

}  // namespace domain::scene::session
