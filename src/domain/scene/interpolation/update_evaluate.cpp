#include <memory>
#include <stdexcept>

#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/relax.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/setting_values.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace {

std::vector<int> select_rig_impl(const Setting_container& settings, const Setting_graph& setting_graph,
                                 const Data_graph& data_graph, const model::Topology& topology, const Layout& layout,
                                 Setting_storage& storage, const Data_flags& flags, const std::vector<Cell>& cut,
                                 bool is_interpolation, bool after_physics, bool is_stretching) {
    storage.temporary_values->resize(static_cast<std::size_t>(settings.count(Setting::Type::Temporary)), std::byte{0});
    for (const auto& selector : setting_graph.selectors) {
        const int layer = layout.object_layers.at(static_cast<std::size_t>(selector.object));
        const Cell& cell = cut.at(static_cast<std::size_t>(layer));
        selector.function(selector, selector.outputs, selector.object, topology, layout, storage, flags, cell,
                          is_interpolation, after_physics, is_stretching);
    }
    std::vector<char> active(data_graph.functions.size(), 1);
    for (const auto& leaf : setting_graph.leaves) {
        const auto value = std::to_integer<unsigned>(load_setting_value(leaf.setting, storage, settings, layout));
        if ((value & 1u) != 0) continue;
        for (int function : leaf.functions) {
            if (function < 0 || static_cast<std::size_t>(function) >= active.size()) {
                throw std::out_of_range("vector::at out of range");
            }
            active[static_cast<std::size_t>(function)] = 0;
        }
    }
    std::vector<int> result;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (active[i]) result.push_back(static_cast<int>(i));
    }
    return result;
}

void run(const std::vector<int>& order, const Data_graph& graph, const model::Data_value_source& source,
         const model::Data_value_sink& sink, const rig_node::Rig_context& context) {
    for (int function : order) graph.functions[static_cast<std::size_t>(function)](source, sink, context);
}

}  // namespace

Data_flags prepare_actuals(const std::vector<common::GenericId<model::Data>>& ids, const model::Topology& topology) {
    Data_flags flags(topology.data().size(), false);
    for (const auto& id : ids) flags[static_cast<std::size_t>(detail::find_data(id, topology).position)] = true;
    return flags;
}

std::vector<int> induce(const std::vector<int>& active, const rig_engine::adjacent<int>& writes,
                        const rig_engine::adjacent<int>& reads, model::Data::Mode mode) {
    enum Colour : unsigned char { white = 0, grey = 1, black = 4 };
    std::vector<Colour> colour(writes.size(), black);
    for (int f : active) colour[static_cast<std::size_t>(f)] = white;
    std::vector<char> written(reads.size(), 0);
    std::vector<int> order(active.size());
    std::size_t slot = active.size();
    struct Entry {
        int node;
        bool is_data;
        const int* next;
        const int* end;
    };
    // Functions and their written data alternate on the stack, so it never holds more than
    // two entries per active function; a fixed buffer and a depth kept in a register make
    // each step cheap.
    const auto stack = std::make_unique_for_overwrite<Entry[]>(2 * active.size());
    std::size_t depth = 0;
    auto enter = [&](int function) {
        colour[static_cast<std::size_t>(function)] = grey;
        const auto out = writes[static_cast<std::size_t>(function)];
        stack[depth++] = {function, false, out.data(), out.data() + out.size()};
    };
    for (int root : active) {
        if (colour[static_cast<std::size_t>(root)] != white) continue;
        enter(root);
        while (depth != 0) {
            Entry& top = stack[depth - 1];
            if (top.next == top.end) {
                if (!top.is_data) {
                    colour[static_cast<std::size_t>(top.node)] = black;
                    order[--slot] = top.node;
                }
                --depth;
                continue;
            }
            const int next = *top.next++;
            if (!top.is_data) {
                if (written[static_cast<std::size_t>(next)]) {
                    std::vector<int> writers;
                    for (int f : active) {
                        for (int d : writes[static_cast<std::size_t>(f)]) {
                            if (d == next) writers.push_back(f);
                        }
                    }
                    throw rig_multi_write(next, std::move(writers), mode);
                }
                written[static_cast<std::size_t>(next)] = 1;
                const auto in = reads[static_cast<std::size_t>(next)];
                stack[depth++] = {next, true, in.data(), in.data() + in.size()};
                continue;
            }
            const Colour c = colour[static_cast<std::size_t>(next)];
            if (c == white) {
                enter(next);
            } else if (c == grey) {
                // The cycle runs from the grey function's successor on the stack through the
                // data being walked back to the grey function.
                using Node = rig_engine::not_a_dag::Node;
                rig_engine::not_a_dag::Cycle cycle;
                std::size_t p = depth - 1;
                while (stack[p].is_data || stack[p].node != next) --p;
                for (std::size_t i = p + 1; i + 1 < depth; ++i) {
                    cycle.emplace_back(0, stack[i].is_data ? Node{rig_engine::not_a_dag::Data_node{stack[i].node}}
                                                           : Node{rig_engine::not_a_dag::Rig_edge{stack[i].node}});
                }
                cycle.emplace_back(0, Node{rig_engine::not_a_dag::Data_node{top.node}});
                cycle.emplace_back(0, Node{rig_engine::not_a_dag::Rig_edge{next}});
                cycle.push_back(cycle.front());
                throw rig_not_a_dag(std::move(cycle), mode);
            }
        }
    }
    return order;
}

std::vector<int> Update::select_rig(const model::Topology& topology, const Layout& layout, Setting_storage& storage,
                                    const Data_flags& data_flags, const std::vector<Cell>& cut, bool is_interpolation,
                                    bool after_physics, bool is_stretching) const {
    return select_rig_impl(settings, setting_graph, data_graph, topology, layout, storage, data_flags, cut,
                           is_interpolation, after_physics, is_stretching);
}

std::vector<int> Update::select_rig(int frame, const model::Topology& topology, const layers::Layers& layers,
                                    const std::vector<std::byte>& static_values,
                                    std::vector<std::byte>& temporary_values,
                                    const std::vector<common::GenericId<model::Data>>& data_ids, bool is_interpolation,
                                    bool after_physics, bool is_stretching) const {
    const Layout layout = generate_layout(layers, topology);
    const auto cut = generate_cut(frame, layout);
    Setting_storage storage{frame, &layers, &static_values, &temporary_values, &cut};
    return select_rig(topology, layout, storage, prepare_actuals(data_ids, topology), cut, is_interpolation,
                      after_physics, is_stretching);
}

std::vector<int> Update::select_temporary_rig(int frame, const model::Topology& topology, const layers::Layers& layers,
                                              const std::vector<std::byte>& static_values,
                                              std::vector<std::byte>& temporary_values) const {
    const Layout layout = generate_layout(layers, topology);
    const auto cut = generate_cut(frame, layout);
    Setting_storage storage{frame, &layers, &static_values, &temporary_values, &cut};
    const Data_flags flags(topology.data().size(), true);
    return select_rig_impl(settings, temporary_setting_graph, temporary_data_graph, topology, layout, storage, flags,
                           cut, false, false, false);
}

void Update::apply_rig(const std::vector<int>& active, const model::Data_value_storage& statics,
                       model::Data_value_storage& frame) const {
    const auto order = induce(active, data_graph.writes, data_graph.reads, model::Data::Mode::Animation);
    const model::Data_value_source source{model::Data_value_view(statics), model::Data_value_view(frame), {}};
    const model::Data_value_sink sink{nullptr, &frame, nullptr};
    run(order, data_graph, source, sink, context);
}

void Update::compute_temporary(const model::Topology& topology, const layers::Layers& layers,
                               const std::vector<std::byte>& static_values, int frame,
                               const model::Data_value_storage& statics, const model::Data_value_storage& values,
                               model::Data_value_storage& temporary) const {
    // Without temporary functions there is nothing to select or run.
    if (temporary_data_graph.functions.empty()) return;
    std::vector<std::byte> temporary_settings;
    const auto active = select_temporary_rig(frame, topology, layers, static_values, temporary_settings);
    const auto order =
        induce(active, temporary_data_graph.writes, temporary_data_graph.reads, model::Data::Mode::Temporary);
    const model::Data_value_source source{model::Data_value_view(statics), model::Data_value_view(values),
                                          model::Data_value_view(temporary)};
    const model::Data_value_sink sink{nullptr, nullptr, &temporary};
    run(order, temporary_data_graph, source, sink, context);
}

namespace {
template <class Solve>
void update_impl(const Update& update, const model::Topology& topology, const model::Data_value_storage& statics,
                 model::Data_value_storage& frame_values,
                 const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                 const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                 const Layout& layout, bool is_interpolation, int stage, Solve solve) {
    if (stage == 0) return;
    const auto cut = generate_cut(frame, layout);
    std::vector<std::byte> temporary_settings;
    Setting_storage storage{frame, &layers, &static_values, &temporary_settings, &cut};
    const Data_flags flags =
        prepare_actuals(std::vector<common::GenericId<model::Data>>(actual_ids.begin(), actual_ids.end()), topology);
    update.apply_rig(update.select_rig(topology, layout, storage, flags, cut, is_interpolation, false, false), statics,
                     frame_values);
    if (stage == 1) return;
    // The solvers read Temporary data from the values the temporary graph computes for this frame.
    model::Data_value_storage temporary = model::temporary_frame_prototype(topology);
    update.compute_temporary(topology, layers, static_values, frame, statics, frame_values, temporary);
    const Data_flags changed = solve(storage, layout, temporary);
    if (stage == 2) return;
    update.apply_rig(update.select_rig(topology, layout, storage, changed, cut, is_interpolation, true, false), statics,
                     frame_values);
}
}  // namespace

void Update::update(const model::Topology& topology, const model::Data_value_storage& statics,
                    model::Data_value_storage& frame_values,
                    const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                    const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                    const rig_engine::articulated_skeleton::Equilibrate_settings& equilibrate, bool is_interpolation,
                    int stage) const {
    if (stage == 0) return;
    update(topology, statics, frame_values, actual_ids, static_values, frame, layers, generate_layout(layers, topology),
           equilibrate, is_interpolation, stage);
}

void Update::update(const model::Topology& topology, const model::Data_value_storage& statics,
                    model::Data_value_storage& frame_values,
                    const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                    const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                    const Layout& layout, const rig_engine::articulated_skeleton::Equilibrate_settings& equilibrate,
                    bool is_interpolation, int stage) const {
    update_impl(
        *this, topology, statics, frame_values, actual_ids, static_values, frame, layers, layout, is_interpolation,
        stage, [&](const Setting_storage& storage, const Layout& prepared, const model::Data_value_storage& temporary) {
            Data_flags changed(topology.data().size(), false);
            ik_solve(changed, statics, frame_values, storage, topology, settings, prepared, equilibrate, &temporary);
            return changed;
        });
}

void Update::update2(const model::Topology& topology, const model::Data_value_storage& statics,
                     model::Data_value_storage& frame_values,
                     const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                     const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                     const Relax_settings& relax_settings, bool is_interpolation, int stage) const {
    if (stage == 0) return;
    update2(topology, statics, frame_values, actual_ids, static_values, frame, layers,
            generate_layout(layers, topology), relax_settings, is_interpolation, stage);
}

void Update::update2(const model::Topology& topology, const model::Data_value_storage& statics,
                     model::Data_value_storage& frame_values,
                     const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                     const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                     const Layout& layout, const Relax_settings& relax_settings, bool is_interpolation,
                     int stage) const {
    update_impl(
        *this, topology, statics, frame_values, actual_ids, static_values, frame, layers, layout, is_interpolation,
        stage, [&](const Setting_storage& storage, const Layout& prepared, const model::Data_value_storage& temporary) {
            const auto relax = load_relax(storage, topology, settings, prepared, relax_settings);
            apply_relax(statics, frame_values, relax, relax_settings, &temporary);
            return get_affected(relax);
        });
}

}  // namespace domain::scene::interpolation
