#include "common/dto/math_type_to_dto.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "dto/dto.h"

namespace dto {

namespace {

// Object keys in stored order; readers look keys up by name.
constexpr const char* kAxes[] = {"x", "y", "z"};

template <typename Vector>
Dto toObject(const Vector& v, int count) {
    Dto d = Dto::makeObject();
    for (int i = 0; i < count; ++i) d.setValue(kAxes[i], v[i]);
    return d;
}

template <typename Scalar, typename Vector>
Vector fromObject(const Dto& d, int count) {
    Vector v;
    for (int i = 0; i < count; ++i) v[i] = d.value<Scalar>(kAxes[i]);
    return v;
}

// A list of numbers of exactly the given length; records come from files, so the shape is checked.
std::vector<float> numbers(const Dto& d, std::size_t expected, const char* what) {
    auto values = d.values<std::vector<float>>();
    if (values.size() != expected) throw std::runtime_error(fmt::format("size of {} != {}", what, expected));
    return values;
}

template <int N>
Dto matrixToDto(const Eigen::Matrix<float, N, N>& m) {
    std::vector<Dto> rows;
    rows.reserve(N);
    for (int r = 0; r < N; ++r) {
        std::vector<float> row(N);
        for (int c = 0; c < N; ++c) row[c] = m(r, c);
        rows.push_back(Dto::makeArray(std::move(row)));
    }
    return Dto::makeArray(std::move(rows));
}

template <int N>
Eigen::Matrix<float, N, N> matrixFromDto(const Dto& d, const char* name) {
    const std::vector<Dto>& rows = d.values();
    if (rows.size() != static_cast<std::size_t>(N)) {
        throw std::runtime_error(fmt::format("size of {} dto array != {}", name, N));
    }
    const std::string rowName = fmt::format("{} dto row", name);
    Eigen::Matrix<float, N, N> m;
    for (int r = 0; r < N; ++r) {
        const std::vector<float> row = numbers(rows[r], N, rowName.c_str());
        for (int c = 0; c < N; ++c) m(r, c) = row[c];
    }
    return m;
}

}  // namespace

Dto TypeToDto<Eigen::Vector2f>::toDto(const Eigen::Vector2f& v) {
    return toObject(v, 2);
}

Eigen::Vector2f TypeToDto<Eigen::Vector2f>::fromDto(const Dto& d) {
    return fromObject<float, Eigen::Vector2f>(d, 2);
}

Dto TypeToDto<Eigen::Vector3f>::toDto(const Eigen::Vector3f& v) {
    return toObject(v, 3);
}

Eigen::Vector3f TypeToDto<Eigen::Vector3f>::fromDto(const Dto& d) {
    return fromObject<float, Eigen::Vector3f>(d, 3);
}

Dto TypeToDto<Eigen::Vector4f>::toDto(const Eigen::Vector4f& v) {
    return Dto::makeArray(std::vector<float>{v[0], v[1], v[2], v[3]});
}

Eigen::Vector4f TypeToDto<Eigen::Vector4f>::fromDto(const Dto& d) {
    const std::vector<float> v = numbers(d, 4, "vector4f dto array");
    return {v[0], v[1], v[2], v[3]};
}

Dto TypeToDto<Eigen::Quaternionf>::toDto(const Eigen::Quaternionf& q) {
    Dto d = toObject(q.vec(), 3);
    d.setValue("w", q.w());
    return d;
}

Eigen::Quaternionf TypeToDto<Eigen::Quaternionf>::fromDto(const Dto& d) {
    const float w = d.value<float>("w");
    const Eigen::Vector3f v = fromObject<float, Eigen::Vector3f>(d, 3);
    return {w, v.x(), v.y(), v.z()};
}

Dto TypeToDto<Eigen::Matrix3f>::toDto(const Eigen::Matrix3f& m) {
    return matrixToDto<3>(m);
}

Eigen::Matrix3f TypeToDto<Eigen::Matrix3f>::fromDto(const Dto& d) {
    return matrixFromDto<3>(d, "matrix3f");
}

Dto TypeToDto<Eigen::Matrix4f>::toDto(const Eigen::Matrix4f& m) {
    return matrixToDto<4>(m);
}

Eigen::Matrix4f TypeToDto<Eigen::Matrix4f>::fromDto(const Dto& d) {
    return matrixFromDto<4>(d, "matrix4f");
}

Dto TypeToDto<math::Rotation>::toDto(const math::Rotation& r) {
    return TypeToDto<Eigen::Vector3f>::toDto(r.angles());
}

math::Rotation TypeToDto<math::Rotation>::fromDto(const Dto& d) {
    return math::Rotation(TypeToDto<Eigen::Vector3f>::fromDto(d));
}

Dto TypeToDto<Eigen::Matrix<bool, 3, 1, 0, 3, 1>>::toDto(const Eigen::Matrix<bool, 3, 1, 0, 3, 1>& v) {
    return toObject(v, 3);
}

Eigen::Matrix<bool, 3, 1, 0, 3, 1> TypeToDto<Eigen::Matrix<bool, 3, 1, 0, 3, 1>>::fromDto(const Dto& d) {
    return fromObject<bool, Eigen::Matrix<bool, 3, 1, 0, 3, 1>>(d, 3);
}

}  // namespace dto
