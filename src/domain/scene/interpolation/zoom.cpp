#include "domain/scene/interpolation/zoom.h"

#include <cmath>

namespace domain::scene::interpolation {

namespace {

// The shaping function blended with the identity by how much the range changes length.
float shape(float t, float n, float m, const std::function<float(float)>& fn) {
    if (n == m) return fn(t);
    const float k = std::abs(m - n) / n;
    return (k * fn(t) + t) / (k + 1.f);
}

}  // namespace

float linear_zoom_fn(float x) {
    return x;
}

float zoom_value(float x, const Zoom& zoom) {
    return zoom_value(x, zoom.first, zoom.end, 0, zoom.size, zoom.fn);
}

float zoom_value_inverse(float y, const Zoom& zoom) {
    return zoom_value_inverse(y, zoom.first, zoom.end, 0, zoom.size, zoom.fn);
}

float zoom_value(float x, int first, int end, int target_first, int target_end, const std::function<float(float)>& fn) {
    if (!fn) throw std::bad_function_call();
    const float n = static_cast<float>(end - first);
    const float m = static_cast<float>(target_end - target_first);
    // A one-frame range has no extent to normalise by: everything maps onto its first frame.
    if (n == 1.f || m == 1.f) return static_cast<float>(target_first);
    const float t = (x - static_cast<float>(first)) / (n - 1.f);
    return static_cast<float>(target_first) + shape(t, n, m, fn) * (m - 1.f);
}

float zoom_value_inverse(float y, int first, int end, int target_first, int target_end,
                         const std::function<float(float)>& fn) {
    if (!fn) throw std::bad_function_call();
    const float n = static_cast<float>(end - first);
    const float m = static_cast<float>(target_end - target_first);
    if (n == 1.f || m == 1.f) return static_cast<float>(first);
    const float u = 1.f - (y - static_cast<float>(target_first)) / (m - 1.f);
    return static_cast<float>(first) + (1.f - shape(u, n, m, fn)) * (n - 1.f);
}

}  // namespace domain::scene::interpolation
