#include "test_behaviours.h"

#include <rttr/registration>

RTTR_REGISTRATION {
    using namespace scene_test;
    rttr::registration::class_<Rig>("TestRig")
        .constructor<>()(rttr::policy::ctor::as_raw_ptr)
        .property("label", &Rig::label)
        .property("target", &Rig::target)
        .property("links", &Rig::links)(rttr::policy::prop::bind_as_ptr);
    rttr::registration::class_<Marker>("TestMarker")
        .constructor<>()(rttr::policy::ctor::as_raw_ptr)
        .property("note", &Marker::note);
}
