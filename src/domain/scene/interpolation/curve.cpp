#include "domain/scene/interpolation/curve.h"

#include <algorithm>
#include <vector>

#include "logger/scoped_logger.h"
#include "rig_engine/interpolators/clamped_spline.h"

namespace domain::scene::interpolation {

namespace {

bool all_clamped(const void*, std::ptrdiff_t) {
    return true;
}

}  // namespace

float curve(float t, std::span<const float> ts, std::span<const float> qs,
            std::span<const std::pair<std::optional<float>, std::optional<float>>> ds) {
    VK_CHECK(ts.size() >= 2, "curve");
    VK_CHECK(ts.size() == qs.size(), "curve");
    VK_CHECK(ts.size() == ds.size(), "curve");
    const std::size_t n = ts.size();
    const float first_default = ds.front().second.value_or(0.f);
    const float last_default = ds.back().first.value_or(0.f);
    const auto central = [&](std::size_t k) { return (qs[k + 1] - qs[k - 1]) / (ts[k + 1] - ts[k - 1]); };

    float result = 0.f;
    std::vector<float> d;
    for (std::size_t e = 0; e + 1 < n;) {
        std::size_t b = e + 1;
        while (b != n - 1 && !ds[b].first && !ds[b].second) ++b;
        const float left = ds[e].second ? *ds[e].second : (e == 0 ? first_default : central(e));
        const float right = ds[b].first ? *ds[b].first : (b == n - 1 ? last_default : central(b));
        const auto piece_t = ts.subspan(e, b - e + 1);
        const auto piece_q = qs.subspan(e, b - e + 1);
        d.assign(piece_t.size(), 0.f);
        const auto range_t = detail::erase_range<float>(piece_t);
        const auto range_q = detail::erase_range<float>(piece_q);
        const detail::erased_type_range_ref<bool> flags{nullptr, &all_clamped, 0,
                                                        static_cast<std::ptrdiff_t>(piece_t.size())};
        rig_engine::interpolators::clamped_spline(d, left, right, range_t, range_q, flags);
        if (piece_t.front() <= t && t <= piece_t.back()) {
            const auto upper =
                static_cast<std::size_t>(std::lower_bound(piece_t.begin(), piece_t.end(), t) - piece_t.begin());
            const std::size_t k = upper <= 1 ? 0 : upper - 1;
            const float s = t - piece_t[k];
            const float h = piece_t[k + 1] - piece_t[k];
            const float delta = piece_q[k + 1] - piece_q[k];
            const float d0 = d[k];
            const float d1 = d[k + 1];
            result = piece_q[k] + s * (d0 + s * ((3.f * delta - (2.f * d0 + d1) * h) / (h * h) +
                                                 s * ((d0 + d1) * h - 2.f * delta) / (h * h * h)));
        }
        e = b;
    }
    return result;
}

}  // namespace domain::scene::interpolation
