#include "domain/scene/interpolation/relax.h"

#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

Relax_variant load_relax(const Setting_storage&, const model::Topology& topology, const Setting_container&,
                         const Layout&, const Relax_settings&) {
    Relax relax;
    relax.data_flags.assign(topology.data().size(), false);
    return relax;
}

void apply_relax(const model::Data_value_storage&, model::Data_value_storage&, const Relax_variant&,
                 const Relax_settings&) {}

std::vector<bool> get_affected(const Relax_variant& relax) {
    return std::visit(
        [](const auto& r) {
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, Relax>) {
                return r.data_flags;
            } else {
                return r.index.data_flags;
            }
        },
        relax);
}

void ik_solve(std::vector<bool>&, const model::Data_value_storage&, model::Data_value_storage&, const Setting_storage&,
              const model::Topology&, const Setting_container&, const Layout&,
              const rig_engine::articulated_skeleton::Equilibrate_settings&) {}

}  // namespace domain::scene::interpolation
