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
    if (scene_->sessionsForbidden_) {
        throw common::ZvkException(fmt::format("SessionControl::startSession: forbidden; name: {}", name));
    }
    if (scene_->session_) {
        throw common::ZvkException(
            fmt::format("SessionControl::getSession; session exists; current name: {}; new name: {}",
                        scene_->session_->getName(), name));
    }
    auto& manager = *scene_->additiveLayersManager_;
    auto& current = manager.getCurrentLayerNonConst();
    detail::Init init;
    init.name = name;
    init.scene = scene_;
    init.topology = &scene_->topology_;
    init.update = scene_->update_.get();
    init.interpolator = &current.interpolator;
    init.velocities = scene_->velocities_.get();
    init.dataClusters = &scene_->dataClusters_;
    init.layers = &current.layers;
    init.layersSelector = &scene_->layersSelector_;
    init.selector = scene_->selector_.get();
    init.animation = &manager.getTargetAnimationNonConst();
    init.statics = &scene_->statics_;
    init.settings = &scene_->settings_;
    init.currentFrame = &scene_->currentFrame_;
    init.tools = &scene_->sessionTools_;
    init.additiveLayersManager = &manager;
    init.descriptions = scene_->descriptionStorage_.get();
    init.assets = scene_->assetsManager_.get();
    scene_->session_ = std::make_unique<Session>(std::move(init));
    scene_->session_->setLogging(scene_->sessionStepLog_, scene_->sessionTracing_);
    manager.onStartSession();
    return scene_->session_.get();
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
        auto* eventLog = scene_->eventLog_;
        if (eventLog == nullptr) {
            cancel();
            throw;
        }
        const auto text = textOfException(std::current_exception(), scene_->topology_);
        eventLog->process(text, common::IMessageHandler::Level::Error, {}, true);
        cancel();
        return false;
    }
}

void SessionControl::finishSession(const Session* s) {
    if (!scene_->session_) {
        throw common::ZvkException("SessionControl::finishSession; no session");
    }
    if (s != scene_->session_.get()) {
        throw common::ZvkException("SessionControl::finishSession; wrong session object");
    }
    scene_->session_->finish();
    scene_->session_.reset();
}

void SessionControl::cancelSession(const Session* s) {
    if (!scene_->session_) {
        return;
    }
    if (s != scene_->session_.get()) {
        throw common::ZvkException("SessionControl::cancelSession; wrong session object");
    }
    struct Release {
        std::unique_ptr<Session>& session;
        ~Release() { session.reset(); }
    } release{scene_->session_};
    scene_->session_->cancel();
}

}  // namespace domain::scene::session
