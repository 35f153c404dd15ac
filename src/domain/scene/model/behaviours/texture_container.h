#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// An image sequence over frames.
class TextureContainer : public Behaviour {
public:
    TextureContainer();
    ~TextureContainer() override;

    // The frame at which the first image shows (int data, 0 while null).
    DataRefDef<int, 7> start_frame;
    // Image file paths, one Data per image, in display order (string data).
    std::vector<DataRef<std::string>> texture_paths;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
