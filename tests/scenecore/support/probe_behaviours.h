#pragma once

#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/member_types.h"

namespace scene_test {

namespace b = domain::scene::model::behaviour;

// A behaviour of the tests with one property of each kind the viewers classify.
class Probe : public domain::scene::model::Behaviour {
public:
    std::string label;
    Guid anchor;
    b::AssetId asset;
    b::DataRefDef<float, 10> gain;  // float data, 1 while null
    b::DataId raw;                  // data without "dest"
    b::SettingRefDef<bool, 1> active;
    b::SettingRefDef<b::SettingInt, 2> level;
    b::BehaviourRef<b::Basic> base;
    b::ObjectId target;
    b::GuidList anchors;
    b::AssetIdList assets;
    std::vector<b::DataRef<b::Vector3f>> points;
    b::SettingIdList switches;
    b::BehaviourIdList links;
    b::ObjectIdList targets;

    RTTR_ENABLE(domain::scene::model::Behaviour)
};

// A behaviour registered without the "type_id" of its constructor.
class Unmarked : public domain::scene::model::Behaviour {
public:
    RTTR_ENABLE(domain::scene::model::Behaviour)
};

}  // namespace scene_test
