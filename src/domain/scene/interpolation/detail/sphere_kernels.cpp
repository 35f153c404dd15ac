#include <array>

#include "domain/scene/interpolation/detail/sphere_frame_node.h"
#include "logger/scoped_logger.h"
#include "rig_engine/interpolators/s3.h"
#include "rig_engine/interpolators/spherical_spline.h"
#include "rig_engine/interpolators/vector_lerp.h"

namespace domain::scene::interpolation::detail {

namespace {

namespace ri = rig_engine::interpolators;
using Type = GeneralInterpolatorType;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using Eigen::Vector4f;

template <class P>
struct Sphere;

// Directions: Vector3f tangents, projected onto the tangent plane where they start or end a
// group, and the velocity clamp of CLAMPED_BEZIER keys.
template <>
struct Sphere<S2> {
    using D = Vector3f;
    using Stored = Vector3f;
    static constexpr bool clamps = true;
    static D project(const D& v, const S2& p) { return ri::proj(v, p); }
    static Stored store(const S2& p) { return p.vector(); }
};

// Quaternions: Vector4f tangents used as stored, no clamp.
template <>
struct Sphere<Quaternionf> {
    using D = Vector4f;
    using Stored = Quaternionf;
    static constexpr bool clamps = false;
    static D project(const D& v, const Quaternionf&) { return v; }
    static Stored store(const Quaternionf& p) { return p; }
};

template <class P>
using Entry = const std::pair<Tangent_value, Tangent_value>*;

template <class P>
const typename Sphere<P>::D* outgoing(Entry<P> e) {
    return e ? std::get_if<typename Sphere<P>::D>(&e->second) : nullptr;
}
template <class P>
const typename Sphere<P>::D* incoming(Entry<P> e) {
    return e ? std::get_if<typename Sphere<P>::D>(&e->first) : nullptr;
}

float span(int a, int b) {
    return static_cast<float>(b) - static_cast<float>(a);
}

template <class P>
typename Sphere<P>::D derivative(Type kind, int a, int b, int c, const P& va, const P& vb, const P& vc) {
    using D = typename Sphere<P>::D;
    switch (kind) {
        case Type::BEZIER:
        case Type::LOW_AMPLITUDE_BEZIER:
        case Type::FIXED:
        case Type::CLAMPED_BEZIER:
        case Type::AI: {
            const D back = ri::log(vb, va) / span(b, a);
            const D ahead = ri::log(vb, vc) / span(b, c);
            return ri::lerp(back, ahead, span(a, b) / span(a, c));
        }
        case Type::LINEAR:
            return ri::log(vb, vc) / span(b, c);
        case Type::STEP:
            return D::Zero();
        case Type::NONE:
            break;
    }
    VK_CHECK(false, "an end derivative needs a known interpolator type");
    return D::Zero();
}

template <class P>
typename Sphere<P>::D three_point(const Sphere_samples<P>& s, std::size_t k) {
    return derivative(Type::BEZIER, s.frames[k - 1], s.frames[k], s.frames[k + 1], s.values[k - 1], s.values[k],
                      s.values[k + 1]);
}

// Calls handler(ds, de, first, end) per group of samples, cut at keys carrying a user
// tangent of the type's own alternative on either side.
template <class P, class Handler>
void groups(const typename Sphere<P>::D& d_start, const typename Sphere<P>::D& d_end, const Sphere_samples<P>& s,
            Handler&& handler) {
    const int m = static_cast<int>(s.frames.size());
    if (m <= 1) return;
    const auto entry = [&](int k) { return s.tangents[static_cast<std::size_t>(k)]; };
    int first = 0;
    while (true) {
        int i = first + 1;
        while (i != m - 1 && !incoming<P>(entry(i)) && !outgoing<P>(entry(i))) ++i;
        typename Sphere<P>::D ds = d_start;
        if (const auto* out = outgoing<P>(entry(first)))
            ds = Sphere<P>::project(*out, s.values[static_cast<std::size_t>(first)]);
        else if (first != 0)
            ds = three_point(s, static_cast<std::size_t>(first));
        typename Sphere<P>::D de = d_end;
        if (const auto* in = incoming<P>(entry(i)))
            de = Sphere<P>::project(*in, s.values[static_cast<std::size_t>(i)]);
        else if (i != m - 1)
            de = three_point(s, static_cast<std::size_t>(i));
        handler(ds, de, first, i + 1);
        if (i == m - 1) return;
        first = i;
    }
}

struct Flags {
    const std::vector<Type>* interpolators;
    int first;
};

bool clamp_flag(const void* context, std::ptrdiff_t k) {
    const auto& f = *static_cast<const Flags*>(context);
    const std::size_t i = f.interpolators->size() == 1 ? 0 : static_cast<std::size_t>(f.first + k);
    return (*f.interpolators)[i] == Type::CLAMPED_BEZIER;
}

// The derivatives of a Bezier group's samples: the spherical spline, then the velocity clamp
// where the type has one.
template <class P>
std::vector<typename Sphere<P>::D> bezier_derivatives(const Sphere_samples<P>& s,
                                                      const std::vector<Type>& interpolators,
                                                      const typename Sphere<P>::D& ds, const typename Sphere<P>::D& de,
                                                      int first, int end) {
    const auto frames = erase_range<int>(s.frames).sub(first, end);
    const auto values = erase_range<P>(s.values).sub(first, end);
    auto d = ri::S_bezier_spline(ds, de, values, frames);
    if constexpr (Sphere<P>::clamps) {
        const Flags context{&interpolators, first};
        const erased_type_range_ref<bool> flags{&context, &clamp_flag, 0, end - first};
        ri::S_velocities_clamp(d, values, frames, flags);
    }
    return d;
}

template <class P>
void bezier_group(const Sphere_samples<P>& s, const std::vector<Type>& interpolators,
                  const Segment_applier<typename Sphere<P>::Stored>& apply_segment, bool keep_raw,
                  const typename Sphere<P>::D& ds, const typename Sphere<P>::D& de, int first, int end) {
    using Stored = typename Sphere<P>::Stored;
    const int n = end - first;
    auto d = bezier_derivatives(s, interpolators, ds, de, first, end);
    if (!keep_raw) {
        if (const auto* out = outgoing<P>(s.tangents[static_cast<std::size_t>(first)])) d.front() = *out;
        if (const auto* in = incoming<P>(s.tangents[static_cast<std::size_t>(end - 1)])) d.back() = *in;
    }
    for (int k = 0; k + 1 < n; ++k) {
        const auto i = static_cast<std::size_t>(first + k);
        const int t0 = s.frames[i];
        const int t1 = s.frames[i + 1];
        const P& p0 = s.values[i];
        const P& p3 = s.values[i + 1];
        const float h = static_cast<float>(t1 - t0);
        // The control points do not depend on the time.
        const P p1 = ri::exp(p0, d[static_cast<std::size_t>(k)], h / 3.f);
        const P p2 = ri::exp(p3, d[static_cast<std::size_t>(k + 1)], h / -3.f);
        apply_segment(t0, t1, [p0, p1, p2, p3, t0, h](float x, Stored& out) {
            const float u = (x - static_cast<float>(t0)) / h;
            const P a1 = ri::lerp(p0, p1, u);
            const P a2 = ri::lerp(p1, p2, u);
            const P a3 = ri::lerp(p2, p3, u);
            out = Sphere<P>::store(ri::lerp(ri::lerp(a1, a2, u), ri::lerp(a2, a3, u), u));
        });
    }
}

// Catmull-Rom through the group's samples, with a virtual sample one frame outside each end
// placed so that the curve leaves with ds and arrives with de.
template <class P>
void catmull_rom_group(const Sphere_samples<P>& s, const Segment_applier<typename Sphere<P>::Stored>& apply_segment,
                       const typename Sphere<P>::D& ds, const typename Sphere<P>::D& de, int first, int end) {
    using Stored = typename Sphere<P>::Stored;
    const auto f = [&](int k) { return s.frames[static_cast<std::size_t>(k)]; };
    const auto v = [&](int k) -> const P& { return s.values[static_cast<std::size_t>(k)]; };
    const int last = end - 1;
    const int before = f(first) - 1;
    const float back = span(f(first), before);
    const P virtual_first = ri::exp(v(first),
                                    ri::lerp(ds, ri::log(v(first), v(first + 1)) / span(f(first), f(first + 1)),
                                             back / span(f(first), f(first + 1))),
                                    back);
    const int after = f(last) + 1;
    const float ahead = span(f(last), after);
    const P virtual_last = ri::exp(
        v(last),
        ri::lerp(de, ri::log(v(last), v(last - 1)) / span(f(last), f(last - 1)), -ahead / span(f(last - 1), f(last))),
        ahead);
    for (int k = first; k < last; ++k) {
        const P p0 = k > first ? v(k - 1) : virtual_first;
        const P p3 = k + 1 < last ? v(k + 2) : virtual_last;
        const float t0 = static_cast<float>(k > first ? f(k - 1) : before);
        const float t3 = static_cast<float>(k + 1 < last ? f(k + 2) : after);
        const P p1 = v(k);
        const P p2 = v(k + 1);
        const float t1 = static_cast<float>(f(k));
        const float t2 = static_cast<float>(f(k + 1));
        apply_segment(f(k), f(k + 1), [=](float x, Stored& out) {
            out = Sphere<P>::store(ri::catmull_rom(p0, p1, p2, p3, t0, t1, t2, t3, x));
        });
    }
}

template <class P>
void interpolate_sphere(const typename Sphere<P>::D& d_start, const typename Sphere<P>::D& d_end,
                        const Sphere_samples<P>& s, const std::vector<Type>& interpolators,
                        const Segment_applier<typename Sphere<P>::Stored>& apply_segment, bool keep_raw) {
    using D = typename Sphere<P>::D;
    using Stored = typename Sphere<P>::Stored;
    const Type method = interpolators.at(0);
    VK_CHECK(method != Type::NONE, "a node needs an interpolation method");
    const int m = static_cast<int>(s.frames.size());
    switch (method) {
        case Type::BEZIER:
        case Type::CLAMPED_BEZIER:
            groups(d_start, d_end, s, [&](const D& ds, const D& de, int first, int end) {
                bezier_group(s, interpolators, apply_segment, keep_raw, ds, de, first, end);
            });
            return;
        case Type::LOW_AMPLITUDE_BEZIER:
        case Type::FIXED:
        case Type::AI:
            groups(d_start, d_end, s, [&](const D& ds, const D& de, int first, int end) {
                catmull_rom_group(s, apply_segment, ds, de, first, end);
            });
            return;
        case Type::LINEAR:
            for (int k = 0; k + 1 < m; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const int t0 = s.frames[i];
                const int t1 = s.frames[i + 1];
                const P p0 = s.values[i];
                const P p1 = s.values[i + 1];
                apply_segment(t0, t1, [=](float x, Stored& out) {
                    out =
                        Sphere<P>::store(ri::lerp(p0, p1, (x - static_cast<float>(t0)) / static_cast<float>(t1 - t0)));
                });
            }
            return;
        case Type::STEP:
            for (int k = 0; k + 1 < m; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const Stored held = Sphere<P>::store(s.values[i]);
                apply_segment(s.frames[i], s.frames[i + 1], [held](float, Stored& out) { out = held; });
            }
            return;
        case Type::NONE:
            return;
    }
}

// The derivatives interpolate_sphere draws with, per sample and side.
template <class P>
Sample_velocities<typename Sphere<P>::D> sphere_velocities(const typename Sphere<P>::D& d_start,
                                                           const typename Sphere<P>::D& d_end,
                                                           const Sphere_samples<P>& s,
                                                           const std::vector<Type>& interpolators) {
    using D = typename Sphere<P>::D;
    const int m = static_cast<int>(s.frames.size());
    Sample_velocities<D> out{std::vector<std::optional<D>>(s.frames.size()),
                             std::vector<std::optional<D>>(s.frames.size())};
    if (m < 2) return out;
    const auto at = [](int k) { return static_cast<std::size_t>(k); };
    // A group's outer samples get its end derivatives, its inner ones the same on both sides.
    const auto write = [&](const std::vector<D>& d, int first, int end) {
        out.right[at(first)] = d.front();
        out.left[at(end - 1)] = d.back();
        for (int k = first + 1; k + 1 < end; ++k) out.left[at(k)] = out.right[at(k)] = d[at(k - first)];
    };
    const Type method = interpolators.at(0);
    VK_CHECK(method != Type::NONE, "a node needs an interpolation method");
    switch (method) {
        case Type::BEZIER:
        case Type::CLAMPED_BEZIER:
            // User tangents are reported as the group's projected ends, not clamped.
            groups(d_start, d_end, s, [&](const D& ds, const D& de, int first, int end) {
                auto d = bezier_derivatives(s, interpolators, ds, de, first, end);
                d.front() = ds;
                d.back() = de;
                write(d, first, end);
            });
            return out;
        case Type::LOW_AMPLITUDE_BEZIER:
        case Type::FIXED:
        case Type::AI:
            groups(d_start, d_end, s, [&](const D& ds, const D& de, int first, int end) {
                std::vector<D> d(at(end - first), D::Zero());
                d.front() = ds;
                d.back() = de;
                for (int k = first + 1; k + 1 < end; ++k) d[at(k - first)] = three_point(s, at(k));
                write(d, first, end);
            });
            return out;
        case Type::LINEAR:
            for (int k = 0; k + 1 < m; ++k) {
                out.right[at(k)] =
                    ri::log(s.values[at(k)], s.values[at(k + 1)]) / span(s.frames[at(k)], s.frames[at(k + 1)]);
                out.left[at(k + 1)] =
                    ri::log(s.values[at(k + 1)], s.values[at(k)]) / span(s.frames[at(k + 1)], s.frames[at(k)]);
            }
            return out;
        case Type::STEP:
            for (int k = 0; k + 1 < m; ++k) out.right[at(k)] = out.left[at(k + 1)] = D::Zero();
            return out;
        case Type::NONE:
            break;
    }
    return out;
}

Vector3f clamped_end(Vector3f d, const std::array<S2, 3>& points, const int (&frames)[3]) {
    static constexpr bool kAll[3] = {true, true, true};
    ri::S_velocities_clamp(d, erase_range<S2>(points), frames, erase_range<bool>(kAll));
    return d;
}

}  // namespace

Vector3f eval_derivative(Type kind, int a, int b, int c, const S2& va, const S2& vb, const S2& vc) {
    return derivative(kind, a, b, c, va, vb, vc);
}

Vector4f eval_derivative(Type kind, int a, int b, int c, const Quaternionf& va, const Quaternionf& vb,
                         const Quaternionf& vc) {
    return derivative(kind, a, b, c, va, vb, vc);
}

Vector3f eval_left_derivative(Type kind, int a, int b, int c, const S2& va, const S2& vb, const S2& vc, bool clamp) {
    const Vector3f d = derivative(kind, a, b, c, va, vb, vc);
    if (!clamp) return d;
    // The neighbour at c comes first in time, then the end sample, then the one after it.
    const int frames[3] = {c, b, a};
    return clamped_end(d, {vc, vb, va}, frames);
}

Vector3f eval_right_derivative(Type kind, int a, int b, int c, const S2& va, const S2& vb, const S2& vc, bool clamp) {
    const Vector3f d = derivative(kind, a, b, c, va, vb, vc);
    if (!clamp) return d;
    const int frames[3] = {a, b, c};
    return clamped_end(d, {va, vb, vc}, frames);
}

void interpolate(const Vector3f& d_start, const Vector3f& d_end, const Sphere_samples<S2>& samples,
                 const std::vector<Type>& interpolators, const Segment_applier<Vector3f>& apply_segment,
                 bool keep_raw_spline_ends) {
    interpolate_sphere(d_start, d_end, samples, interpolators, apply_segment, keep_raw_spline_ends);
}

void interpolate(const Vector4f& d_start, const Vector4f& d_end, const Sphere_samples<Quaternionf>& samples,
                 const std::vector<Type>& interpolators, const Segment_applier<Quaternionf>& apply_segment,
                 bool keep_raw_spline_ends) {
    interpolate_sphere(d_start, d_end, samples, interpolators, apply_segment, keep_raw_spline_ends);
}

Sample_velocities<Vector3f> velocities(const Vector3f& d_start, const Vector3f& d_end,
                                       const Sphere_samples<S2>& samples, const std::vector<Type>& interpolators) {
    return sphere_velocities(d_start, d_end, samples, interpolators);
}

Sample_velocities<Vector4f> velocities(const Vector4f& d_start, const Vector4f& d_end,
                                       const Sphere_samples<Quaternionf>& samples,
                                       const std::vector<Type>& interpolators) {
    return sphere_velocities(d_start, d_end, samples, interpolators);
}

}  // namespace domain::scene::interpolation::detail
