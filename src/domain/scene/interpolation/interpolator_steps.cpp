#include "domain/scene/interpolation/interpolator_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include <tbb/parallel_for.h>
#include <tbb/parallel_for_each.h>

#include "common/math/rotation_utils.h"
#include "domain/scene/interpolation/detail/component_frame_node.h"
#include "domain/scene/interpolation/detail/sphere_frame_node.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace {

using Type = GeneralInterpolatorType;

template <class T>
T& value_at(model::Animation_frames& animation, int frame, int rank) {
    if (frame < 0 || static_cast<std::size_t>(frame) >= animation.size()) throw std::out_of_range("view_interface::at");
    return model::values<T>(animation[static_cast<std::size_t>(frame)]).at(static_cast<std::size_t>(rank));
}

// The frame storage of frame, with the checked access of the frame vectors.
model::Data_value_storage& frame_at(model::Animation_frames& animation, int frame) {
    if (frame < 0 || static_cast<std::size_t>(frame) >= animation.size())
        throw std::out_of_range("vector::at invalid subscript");
    return animation[static_cast<std::size_t>(frame)];
}

std::vector<const Cycle*> offset_cycles(const Layout& layout) {
    std::vector<const Cycle*> cycles;
    for (const auto& layer : layout.layers) {
        for (const auto& cycle : layer.cycles) {
            if (cycle_with_offset(cycle) && !cycle.keys.empty()) cycles.push_back(&cycle);
        }
    }
    return cycles;
}

}  // namespace

void apply_euler_filter(const model::Topology& topology, model::Animation_frames& animation,
                        const layers::Layers& layers, const Layout& layout, Euler_filter_memo* memo) {
    const auto& data = topology.data();
    const auto& byOwner = data.get<domain::index::byObjectId>();
    if (memo && memo->layers.size() < layout.layers.size()) memo->layers.resize(layout.layers.size());
    auto source = layers.layers.layerById.begin();
    for (std::size_t li = 0; li < layout.layers.size() && source != layers.layers.layerById.end(); ++li, ++source) {
        const layers::Layer& layer = source->second;
        const auto [lo, hi] = get_bounds(layout.layers[li]);
        std::vector<int> frames;
        const auto first = layer.sections.lower_bound(static_cast<layers::Frame>(std::max(lo, 0)));
        const auto last = layer.sections.lower_bound(static_cast<layers::Frame>(std::max(hi, 0)));
        for (auto it = first; it != last; ++it) {
            const auto next = std::next(it);
            const int f = static_cast<int>(it->first);
            const auto type = it->second.interval.interpolation;
            if (next != last && (type == Type::FIXED || type == Type::AI)) {
                for (int g = f; g < static_cast<int>(next->first); ++g) frames.push_back(g);
            } else {
                frames.push_back(f);
            }
        }
        if (frames.empty()) continue;
        std::vector<int> ranks;
        for (const auto& object : layer.obj_ids) {
            const auto [begin, end] = byOwner.equal_range(object);
            for (auto it = begin; it != end; ++it) {
                if (it->mode != model::Data::Mode::Animation || it->lerpMode != model::Data::Lerp_mode::Linear ||
                    it->type != model::data_value_index<math::Rotation>() || !it->applyEulerFilter)
                    continue;
                ranks.push_back(static_cast<int>(data.rank<model::data_type_rank_tag>(*it)));
            }
        }
        Euler_filter_memo::Layer* saved = memo ? &memo->layers[li] : nullptr;
        bool reuse = false;
        if (saved) {
            reuse = saved->valid && saved->frames == frames && saved->ranks == ranks;
            saved->valid = false;
            if (!reuse) {
                saved->frames = frames;
                saved->ranks = ranks;
                saved->inputs.assign(frames.size() * ranks.size(), math::Rotation());
                saved->results.assign(frames.size() * ranks.size(), math::Rotation());
            }
        }
        const auto same = [](const math::Rotation& a, const math::Rotation& b) {
            return std::memcmp(a.angles().data(), b.angles().data(), 3 * sizeof(float)) == 0;
        };
        // Each data is filtered along its own frames alone.
        tbb::parallel_for(std::size_t{0}, ranks.size(), [&](std::size_t i) {
            const int rank = ranks[i];
            math::Rotation* inputs = saved ? saved->inputs.data() + i * frames.size() : nullptr;
            math::Rotation* results = saved ? saved->results.data() + i * frames.size() : nullptr;
            // Whether the result before this frame equals the one the memo holds there.
            bool known = reuse;
            for (std::size_t k = 0; k < frames.size(); ++k) {
                auto& r = value_at<math::Rotation>(animation, frames[k], rank);
                if (known && same(r, inputs[k])) {
                    r = results[k];
                    continue;
                }
                if (inputs) inputs[k] = r;
                if (k > 0) {
                    const Eigen::Vector3f reference = value_at<math::Rotation>(animation, frames[k - 1], rank).angles();
                    r = math::eulerFlip(reference, r.angles());
                } else if (frames.front() == 0) {
                    r = math::eulerFlip(Eigen::Vector3f::Zero(), r.angles());
                }
                if (results) {
                    known = reuse && same(r, results[k]);
                    results[k] = r;
                }
            }
        });
        if (saved) saved->valid = true;
    }
}

void apply_periodic_filter(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                           model::Animation_frames& animation) {
    if (node.layer < 0 || static_cast<std::size_t>(node.layer) >= layout.layers.size()) return;
    if (!data.period || node.first_key < 0 || node.first_key > node.last_key || node.sources.size() < 2) return;
    const Layer& layer = layout.layers[static_cast<std::size_t>(node.layer)];
    const auto& keys = detail::node_keys(layer, node);
    const Type first = keys.at(static_cast<std::size_t>(node.first_key)).effective_interpolation;
    if (first == Type::FIXED || first == Type::AI) return;
    const float period = *data.period;
    const auto at = [&](int frame) -> float& {
        return model::values<float>(frame_at(animation, frame)).at(static_cast<std::size_t>(rank));
    };
    float x0 = at(node.sources.front());
    for (std::size_t i = 1; i < node.sources.size(); ++i) {
        float& x1 = at(node.sources[i]);
        const float d = x1 - x0;
        const float sign = d > 0.f ? 1.f : (d < 0.f ? -1.f : 0.f);
        const float e = period * sign * 0.5f;
        x1 = x0 - e + std::fmod(d + e, period);
        x0 = x1;
    }
}

void update_cycles_offsets(const Update& update, model::Animation_frames& animation,
                           const model::Data_value_storage& statics, const Layout& layout,
                           const std::vector<Frame_cache>& caches) {
    auto cycles = offset_cycles(layout);
    if (cycles.empty()) return;
    std::sort(cycles.begin(), cycles.end(), [](const Cycle* a, const Cycle* b) { return a->start < b->start; });
    const auto k0 = [](const Cycle* c) { return c->keys.front().frame; };
    const auto k1 = [](const Cycle* c) { return c->keys.back().frame; };
    const auto position = [&](int frame, int rank) -> Eigen::Vector3f& {
        return value_at<Eigen::Vector3f>(animation, frame, rank);
    };
    std::vector<char> changed(cycles.size(), 0);
    for (std::size_t c = 0; c < cycles.size(); ++c) {
        const Offset& offset = *cycles[c]->offset;
        const std::size_t count = std::min(offset.position_deltas.size(), offset.position_ranks.size());
        if (offset.position_deltas.empty() || offset.position_ranks.empty()) continue;
        for (std::size_t j = 0; j < count; ++j) {
            const int rank = offset.position_ranks[j];
            const Eigen::Vector3f& g = offset.position_deltas[j];
            const Eigen::Vector3f l = position(k1(cycles[c]), rank) - position(k0(cycles[c]), rank);
            if ((g - l).squaredNorm() > std::min(l.squaredNorm(), g.squaredNorm()) * 9.9999994e-11f) {
                changed[c] = 1;
                break;
            }
        }
    }
    for (std::size_t c = 0; c < cycles.size();) {
        if (!changed[c]) {
            ++c;
            continue;
        }
        std::size_t e = c + 1;
        while (e < cycles.size() && changed[e] && k0(cycles[e]) == k0(cycles[c]) && k1(cycles[e]) == k1(cycles[c])) ++e;
        std::map<int, Eigen::Vector3f> bases;
        for (std::size_t g = c; g < e; ++g) {
            const Offset& offset = *cycles[g]->offset;
            const std::size_t count = std::min(offset.position_ranks.size(), offset.base_positions.size());
            for (std::size_t j = 0; j < count; ++j) bases.emplace(offset.position_ranks[j], offset.base_positions[j]);
        }
        for (const auto& [rank, base] : bases) {
            position(k1(cycles[c]), rank) += position(k0(cycles[c]), rank) - base;
        }
        c = e;
    }
    const int first = layout.frames.first;
    std::vector<int> frames;
    for (const Cycle* cycle : cycles) {
        frames.push_back(k0(cycle) - first);
        frames.push_back(k1(cycle) - first);
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    tbb::parallel_for_each(frames.begin(), frames.end(), [&](int i) {
        if (i < 0 || static_cast<std::size_t>(i) >= caches.size())
            throw std::out_of_range("vector::at invalid subscript");
        update.apply_rig(caches[static_cast<std::size_t>(i)].rig, statics, frame_at(animation, first + i));
    });
    tbb::parallel_for_each(cycles.begin(), cycles.end(), [&](const Cycle* cycle) {
        Offset& offset = *cycle->offset;
        const int a = k0(cycle);
        const int b = k1(cycle);
        std::vector<Eigen::Vector3f> bases;
        std::vector<Eigen::Vector3f> deltas;
        for (const int rank : offset.position_ranks) {
            bases.push_back(position(a, rank));
            deltas.push_back((offset.offset_mask & 1) ? Eigen::Vector3f(position(b, rank) - position(a, rank))
                                                      : Eigen::Vector3f(1.f, 1.f, 1.f));
        }
        std::vector<Eigen::Quaternionf> rotations;
        for (const int rank : offset.rotation_ranks) {
            if (offset.offset_mask & 2) {
                const Eigen::Quaternionf q0 = value_at<math::Rotation>(animation, a, rank).toQuaternion();
                const Eigen::Quaternionf q1 = value_at<math::Rotation>(animation, b, rank).toQuaternion();
                rotations.push_back(q1 * detail::offset_inverse(q0));
            } else {
                rotations.push_back(Eigen::Quaternionf::Identity());
            }
        }
        offset.base_positions = std::move(bases);
        offset.position_deltas = std::move(deltas);
        offset.rotation_deltas = std::move(rotations);
    });
}

void update_cycles_pose(const model::Topology& topology, model::Animation_frames& animation, const Layout& layout,
                        const std::vector<Frame_cache>& caches) {
    const auto cycles = offset_cycles(layout);
    if (cycles.empty()) return;
    const auto& data = topology.data();
    const auto& animated = data.bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    const int first = layout.frames.first;
    tbb::parallel_for_each(cycles.begin(), cycles.end(), [&](const Cycle* cycle) {
        const Offset& offset = *cycle->offset;
        const int r = cycle->keys.back().frame;
        const int k0 = cycle->keys.front().frame;
        const int period = cycle->active_end - cycle->active_first;
        const int i = r - first;
        if (i < 0 || static_cast<std::size_t>(i) >= caches.size()) throw std::out_of_range("view_interface::at");
        const Frame_cache& cache = caches[static_cast<std::size_t>(i)];
        const int p = period <= 0 ? k0 : k0 + ((r - k0) % period + period) % period;
        for (std::size_t j = 0; j < offset.data_ranks.size(); ++j) {
            const int d = offset.data_ranks[j];
            if (d < 0 || static_cast<std::size_t>(d) >= animated.size()) throw std::out_of_range("view_interface::at");
            if (!cache.roots.at(static_cast<std::size_t>(d))) continue;
            const model::Data& item = *animated[static_cast<std::size_t>(d)];
            const int t = static_cast<int>(data.rank<model::data_type_rank_tag>(item));
            const int row = static_cast<int>(j);
            switch (item.type) {
                case 0:
                    value_at<bool>(animation, r, t) = value_at<bool>(animation, p, t);
                    break;
                case 1:
                    value_at<int>(animation, r, t) = value_at<int>(animation, p, t);
                    break;
                case 2:
                    value_at<float>(animation, r, t) = value_at<float>(animation, p, t);
                    break;
                case 8:
                    value_at<Eigen::Quaternionf>(animation, r, t) = value_at<Eigen::Quaternionf>(animation, p, t);
                    break;
                case 3: {
                    const Value_view<Eigen::Vector3f, model::Animation_frames> view(animation, t);
                    const Eigen::Vector3f v = item.lerpMode == model::Data::Lerp_mode::Spherical
                                                  ? detail::offset_apply(p, r, period, row, offset, item, view,
                                                                         std::type_identity<detail::S2>{})
                                                  : detail::offset_apply(p, r, period, row, offset, item, view,
                                                                         std::type_identity<Eigen::Vector3f>{});
                    view.at(r) = v;
                    break;
                }
                case 5: {
                    const Value_view<math::Rotation, model::Animation_frames> view(animation, t);
                    const math::Rotation v = detail::offset_apply(p, r, period, row, offset, item, view,
                                                                  std::type_identity<math::Rotation>{});
                    view.at(r) = v;
                    break;
                }
                default:
                    break;
            }
        }
    });
}

}  // namespace domain::scene::interpolation
