#include "probe_behaviours.h"

#include "domain/scene/model/behaviours/detail/registration.h"

RTTR_REGISTRATION {
    using namespace model_access_test;
    using domain::scene::model::behaviour::reg_class;
    using domain::scene::model::behaviour::reg_property;
    rttr::registration::class_<Probe> probe("Probe");
    reg_class(probe, "Probe of the viewer tests");
    reg_property(probe, "label", "", &Probe::label);
    reg_property(probe, "anchor", "", &Probe::anchor);
    reg_property(probe, "asset", "", &Probe::asset);
    reg_property(probe, "gain", "", &Probe::gain);
    reg_property(probe, "raw", "", &Probe::raw);
    reg_property(probe, "active", "", &Probe::active);
    reg_property(probe, "level", "", &Probe::level);
    reg_property(probe, "base", "", &Probe::base);
    reg_property(probe, "target", "", &Probe::target);
    reg_property(probe, "anchors", "", &Probe::anchors);
    reg_property(probe, "assets", "", &Probe::assets);
    reg_property(probe, "points", "", &Probe::points);
    reg_property(probe, "switches", "", &Probe::switches);
    reg_property(probe, "links", "", &Probe::links);
    reg_property(probe, "targets", "", &Probe::targets);

    rttr::registration::class_<Unmarked>("Unmarked").constructor<>()(rttr::policy::ctor::as_raw_ptr);
}
