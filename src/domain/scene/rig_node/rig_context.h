#pragma once

namespace domain::scene::assets {
class AssetsManager;
}

namespace domain::scene::rig_node {

// What the rig nodes may reach while an update is compiled and run.
struct Rig_context {
    // The scene's assets; not owned; null when the evaluation runs without assets.
    const assets::AssetsManager* assets = nullptr;
};

}  // namespace domain::scene::rig_node
