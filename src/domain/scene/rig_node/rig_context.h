#pragma once

namespace domain::scene::assets {
class AssetsManager;
}

namespace domain::rig_node {

// What the rig nodes may reach while an update is compiled and run.
struct Rig_context {
    // The scene's assets; not owned.
    const scene::assets::AssetsManager* assets = nullptr;
};

}  // namespace domain::rig_node
