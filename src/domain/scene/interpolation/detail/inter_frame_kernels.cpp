#include "domain/scene/interpolation/detail/inter_frame_kernels.h"

#include <cmath>

#include "logger/scoped_logger.h"
#include "rig_engine/interpolators/clamped_spline.h"

namespace domain::scene::interpolation::detail {

namespace {

using Type = GeneralInterpolatorType;

const float* outgoing_tangent(const std::pair<Tangent_value, Tangent_value>* entry) {
    return entry ? std::get_if<float>(&entry->second) : nullptr;
}

const float* incoming_tangent(const std::pair<Tangent_value, Tangent_value>* entry) {
    return entry ? std::get_if<float>(&entry->first) : nullptr;
}

float central_difference(const Samples& s, std::size_t k) {
    return (s.values[k + 1] - s.values[k - 1]) /
           (static_cast<float>(s.frames[k + 1]) - static_cast<float>(s.frames[k - 1]));
}

void apply_hermite(const Segment_applier<float>& apply_segment, const Samples& s, std::size_t k, float d0, float d1) {
    const Hermite segment = Hermite::make(s.frames[k], s.frames[k + 1], s.values[k], s.values[k + 1], d0, d1);
    apply_segment(s.frames[k], s.frames[k + 1], [segment](float t, float& out) { out = segment(t); });
}

// Catmull-Rom: inner tangents are central difference quotients over the neighbouring samples.
void catmull_rom_group(const Samples& s, const Segment_applier<float>& apply_segment, float ds, float de, int first,
                       int end) {
    const auto tangent = [&](int k) {
        if (k == first) return ds;
        if (k == end - 1) return de;
        return central_difference(s, static_cast<std::size_t>(k));
    };
    float d0 = tangent(first);
    for (int k = first; k + 1 < end; ++k) {
        const float d1 = tangent(k + 1);
        apply_hermite(apply_segment, s, static_cast<std::size_t>(k), d0, d1);
        d0 = d1;
    }
}

struct Spline_flags {
    const std::vector<Type>* interpolators;
    int first;
};

bool spline_flag_at(const void* context, std::ptrdiff_t k) {
    const auto& flags = *static_cast<const Spline_flags*>(context);
    const auto& list = *flags.interpolators;
    const std::size_t i = list.size() == 1 ? 0 : static_cast<std::size_t>(flags.first + k);
    return list[i] == Type::CLAMPED_BEZIER;
}

void spline_group(const Samples& s, const std::vector<Type>& interpolators, const Segment_applier<float>& apply_segment,
                  bool keep_raw_ends, float ds, float de, int first, int end) {
    const int m = end - first;
    std::vector<float> d(static_cast<std::size_t>(m), 0.f);
    const auto frames = erase_range<int>(s.frames).sub(first, end);
    const auto values = erase_range<float>(s.values).sub(first, end);
    const Spline_flags flag_context{&interpolators, first};
    const erased_type_range_ref<bool> flags{&flag_context, &spline_flag_at, 0, m};
    rig_engine::interpolators::clamped_spline(d, ds, de, frames, values, flags);
    if (!keep_raw_ends) {
        if (const float* out = outgoing_tangent(s.tangents[static_cast<std::size_t>(first)])) d.front() = *out;
        if (const float* in = incoming_tangent(s.tangents[static_cast<std::size_t>(end - 1)])) d.back() = *in;
    }
    for (int k = 0; k + 1 < m; ++k)
        apply_hermite(apply_segment, s, static_cast<std::size_t>(first + k), d[static_cast<std::size_t>(k)],
                      d[static_cast<std::size_t>(k + 1)]);
}

}  // namespace

float eval_derivative(GeneralInterpolatorType kind, int a, int b, int c, float va, float vb, float vc) {
    switch (kind) {
        case Type::BEZIER:
        case Type::LOW_AMPLITUDE_BEZIER:
        case Type::FIXED:
        case Type::CLAMPED_BEZIER:
        case Type::AI:
            return (vc - va) / (static_cast<float>(c) - static_cast<float>(a));
        case Type::LINEAR:
            return (vc - vb) / (static_cast<float>(c) - static_cast<float>(b));
        case Type::STEP:
            return 0.f;
        case Type::NONE:
            break;
    }
    VK_CHECK(false, "an end derivative needs a known interpolator type");
    return 0.f;
}

void group_by_derivatives(float d_start, float d_end, const Samples& samples,
                          const std::function<void(float, float, int, int)>& handler) {
    const int m = static_cast<int>(samples.frames.size());
    if (m <= 1) return;
    const auto tangents = [&](int k) { return samples.tangents[static_cast<std::size_t>(k)]; };
    int first = 0;
    while (true) {
        int i = first + 1;
        while (i != m - 1 && !incoming_tangent(tangents(i)) && !outgoing_tangent(tangents(i))) ++i;
        float ds = d_start;
        if (const float* out = outgoing_tangent(tangents(first)))
            ds = *out;
        else if (first != 0)
            ds = central_difference(samples, static_cast<std::size_t>(first));
        float de = d_end;
        if (const float* in = incoming_tangent(tangents(i)))
            de = *in;
        else if (i != m - 1)
            de = central_difference(samples, static_cast<std::size_t>(i));
        handler(ds, de, first, i + 1);
        if (i == m - 1) return;
        first = i;
    }
}

Hermite Hermite::make(int t0, int t1, float y0, float y1, float d0, float d1) {
    const float h = static_cast<float>(t1 - t0);
    const float delta = y1 - y0;
    const float c2 = std::fma(delta, 3.f, -((2.f * d0 + d1) * h)) / (h * h);
    const float c3 = std::fma(d0 + d1, h, -2.f * delta) / ((h * h) * h);
    return {static_cast<float>(t0), y0, d0, c2, c3};
}

float linear_value(float t, int t0, int t1, float y0, float y1) {
    const float s = (t - static_cast<float>(t0)) / static_cast<float>(t1 - t0);
    return std::lerp(y0, y1, s);
}

void interpolate(float d_start, float d_end, const Samples& samples,
                 const std::vector<GeneralInterpolatorType>& interpolators, const Segment_applier<float>& apply_segment,
                 bool keep_raw_spline_ends) {
    const Type method = interpolators.at(0);
    VK_CHECK(method != Type::NONE, "a node needs an interpolation method");
    const int m = static_cast<int>(samples.frames.size());
    switch (method) {
        case Type::BEZIER:
        case Type::CLAMPED_BEZIER:
            group_by_derivatives(d_start, d_end, samples, [&](float ds, float de, int first, int end) {
                spline_group(samples, interpolators, apply_segment, keep_raw_spline_ends, ds, de, first, end);
            });
            return;
        case Type::LOW_AMPLITUDE_BEZIER:
        case Type::FIXED:
        case Type::AI:
            group_by_derivatives(d_start, d_end, samples, [&](float ds, float de, int first, int end) {
                catmull_rom_group(samples, apply_segment, ds, de, first, end);
            });
            return;
        case Type::LINEAR:
            for (int k = 0; k + 1 < m; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const int t0 = samples.frames[i];
                const int t1 = samples.frames[i + 1];
                const float y0 = samples.values[i];
                const float y1 = samples.values[i + 1];
                apply_segment(t0, t1, [=](float t, float& out) { out = linear_value(t, t0, t1, y0, y1); });
            }
            return;
        case Type::STEP:
            for (int k = 0; k + 1 < m; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const float y0 = samples.values[i];
                apply_segment(samples.frames[i], samples.frames[i + 1], [y0](float, float& out) { out = y0; });
            }
            return;
        case Type::NONE:
            return;
    }
}

}  // namespace domain::scene::interpolation::detail
