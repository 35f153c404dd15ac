#include "domain/scene/session/roots.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/data_container.h"

namespace domain::scene::session {

namespace {

using layers::index::FramesInterval;
using model::Data_value_storage;

// Where the value of one Animation data sits in a frame: its value type and type rank.
struct Slot {
    std::size_t type = 0;
    std::size_t rank = 0;
};

std::vector<Slot> animationSlots(const model::Topology& topology) {
    const auto& data = topology.data();
    const auto& bucket = data.bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    std::vector<Slot> slots;
    slots.reserve(bucket.size());
    for (const auto* node : bucket) {
        slots.push_back({static_cast<std::size_t>(node->type), data.rank<model::data_type_rank_tag>(*node)});
    }
    return slots;
}

// Calls f with the value vector of type in storage.
template <class Storage, class F, std::size_t... I>
void withVectorImpl(Storage& storage, std::size_t type, F&& f, std::index_sequence<I...>) {
    ((type == I ? (f(std::get<I>(storage)), 0) : 0), ...);
}
template <class Storage, class F>
void withVector(Storage& storage, std::size_t type, F&& f) {
    withVectorImpl(storage, type, std::forward<F>(f), std::make_index_sequence<model::data_value_type_count>{});
}

template <class Vector>
auto& at(Vector& vector, std::size_t index) {
    if (index >= vector.size()) {
        throw std::out_of_range("vector::at invalid subscript");
    }
    return vector[index];
}

}  // namespace

void log(const StepLog& stepLog, std::string_view name, const FramesInterval& interval) {
    if (!stepLog) {
        return;
    }
    if (interval.isValid()) {
        stepLog(fmt::format("{}; interval={}-{}", name, interval.start, interval.end));
    } else {
        stepLog(fmt::format("{}; interval=null", name));
    }
}

FramesInterval calcFactInterval(const FramesInterval& interval,
                                const interpolation::Interpolator::RootLists& rootLists) {
    if (rootLists.empty()) {
        throw common::ZvkException("session: calcFactInterval: roots are empty");
    }
    const std::uint64_t last = rootLists.size() - 1;
    if (interval.isValid()) {
        return {interval.start, std::min(interval.end, last)};
    }
    return {0, last};
}

std::unique_ptr<Roots> makeRoots(const model::Animation_frames& animation, const model::Topology& topology,
                                 const interpolation::Interpolator& interpolator, const FramesInterval& interval,
                                 const StepLog& stepLog, const FramesInterval* skip) {
    log(stepLog, "makeRoots", interval);
    const auto& rootLists = interpolator.getRootLists();
    const auto fact = calcFactInterval(interval, rootLists);
    const auto slots = animationSlots(topology);
    auto roots = std::make_unique<Roots>();
    roots->reserve(fact.end - fact.start + 1);
    for (auto frame = fact.start; frame <= fact.end; ++frame) {
        auto& element = roots->emplace_back();
        if (skip != nullptr && skip->isValid() && skip->start <= frame && frame <= skip->end) {
            continue;
        }
        const auto& source = at(animation, frame);
        for (int index : rootLists[frame]) {
            const auto& slot = at(slots, static_cast<std::size_t>(index));
            withVector(element, slot.type, [&](auto& target) {
                using Vector = std::decay_t<decltype(target)>;
                target.push_back(at(std::get<Vector>(source), slot.rank));
            });
        }
    }
    return roots;
}

void restoreRoots(const Roots& roots, model::Animation_frames& animation, const model::Topology& topology,
                  const interpolation::Interpolator& interpolator, const FramesInterval& interval) {
    const auto& rootLists = interpolator.getRootLists();
    const auto fact = calcFactInterval(interval, rootLists);
    const auto slots = animationSlots(topology);
    for (auto frame = fact.start; frame <= fact.end; ++frame) {
        const auto& element = at(roots, frame - fact.start);
        auto& target = at(animation, frame);
        std::array<std::size_t, model::data_value_type_count> taken{};
        for (int index : rootLists[frame]) {
            const auto& slot = at(slots, static_cast<std::size_t>(index));
            withVector(target, slot.type, [&](auto& values) {
                using Vector = std::decay_t<decltype(values)>;
                at(values, slot.rank) = at(std::get<Vector>(element), taken[slot.type]++);
            });
        }
    }
}

std::pair<std::size_t, bool> checkAndRestoreAnimationIfNeed(model::Animation_frames& animation,
                                                            const model::Topology& topology) {
    const auto prototype = model::animation_frame_prototype(topology);
    const auto sameShape = [&](const Data_value_storage& frame) {
        bool same = true;
        std::apply(
            [&](const auto&... mine) {
                std::apply([&](const auto&... theirs) { ((same = same && mine.size() == theirs.size()), ...); },
                           prototype);
            },
            frame);
        return same;
    };
    for (std::size_t index = 0; index < animation.size(); ++index) {
        if (!sameShape(animation[index])) {
            for (auto& frame : animation) {
                frame = prototype;
            }
            return {index, true};
        }
    }
    return {0, false};
}

}  // namespace domain::scene::session
