#include "common/geometry_attributes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_reduce.h>
#include <tbb/parallel_scan.h>
#include <tbb/scalable_allocator.h>

#include "logger/scoped_logger.h"

namespace common::geometry {
namespace {

// Elements per task of the element and corner loops: large enough to amortise scheduling.
constexpr std::size_t kGrain = 4096;

// Uninitialised working memory from the scalable allocator. Importers call the compaction mesh
// after mesh, and that allocator keeps large blocks for reuse: fresh pages would cost a page fault
// each, more than the work done on them. The first touch happens in the parallel loops.
template <typename T>
class Scratch {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);

public:
    Scratch() = default;
    explicit Scratch(std::size_t size) : data_(allocate(size)), size_(size) {}

    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }
    std::size_t size() const { return size_; }
    // Forgets the elements from size on; keeps the memory.
    void cut(std::size_t size) { size_ = std::min(size_, size); }

private:
    struct Free {
        void operator()(T* data) const { scalable_free(data); }
    };
    static T* allocate(std::size_t size) {
        void* data = scalable_malloc(std::max<std::size_t>(size, 1) * sizeof(T));
        if (data == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(data);
    }

    std::unique_ptr<T[], Free> data_;
    std::size_t size_ = 0;
};

template <typename T>
void parallelFill(Scratch<T>& array, T value) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, array.size(), 4 * kGrain), [&](const auto& range) {
        std::fill(&array[range.begin()], &array[range.begin()] + range.size(), value);
    });
}

// The renumbering of one attribute array.
struct Remap {
    // Per corner, in corner order: the new index of the element the corner references.
    Scratch<std::int32_t> newIndices;
    // Per kept element, in new order: the old index of the first-referenced element of its class.
    Scratch<std::int32_t> oldIndices;
    // oldIndices is 0, 1, ..., k - 1: applying the remap only cuts the array to k elements.
    bool identity = false;
};

// --- Hashing of exact float values -------------------------------------------------------------

// Bits that hash equal floats alike: +0 and -0 compare equal, so they must hash equal.
inline std::uint64_t floatBits(float value) {
    return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
}

inline std::uint64_t mixBits(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

inline std::uint64_t combine(std::uint64_t seed, std::uint64_t value) {
    return mixBits(seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)));
}

template <typename Element>
std::uint64_t hashElement(std::uint64_t seed, const Element& element) {
    for (Eigen::Index c = 0; c < Element::SizeAtCompileTime; c += 2) {
        const std::uint64_t high = c + 1 < Element::SizeAtCompileTime ? floatBits(element[c + 1]) << 32 : 0;
        seed = combine(seed, floatBits(element[c]) | high);
    }
    return seed;
}

// Exact float equality of every component: a NaN equals nothing, not even itself.
template <typename Element>
bool sameElement(const Element& a, const Element& b) {
    return (a.array() == b.array()).all();
}

// --- Skin influences as part of the position key -----------------------------------------------

// Both the joints and the exact weights of a position's influences take part in its key:
// differently weighted positions must stay apart, or merging would hand one of them the other's
// skinning. The order of the influences within a list does not matter.
using WeightLists = std::vector<std::vector<VertexWeight>>;

// A hash that ignores the order of the influences: a sum of one mixed value per influence.
std::uint64_t hashInfluences(const std::vector<VertexWeight>& weights) {
    std::uint64_t sum = mixBits(weights.size());
    for (const VertexWeight& w : weights) {
        sum += mixBits(static_cast<std::uint32_t>(w.index) | floatBits(w.weight) << 32);
    }
    return sum;
}

bool hasNaNWeight(const std::vector<VertexWeight>& weights) {
    return std::any_of(weights.begin(), weights.end(), [](const VertexWeight& w) { return w.weight != w.weight; });
}

// Equal as multisets of (joint, weight), weights compared as floats.
bool sameInfluences(const std::vector<VertexWeight>& a, const std::vector<VertexWeight>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto before = [](const VertexWeight& x, const VertexWeight& y) {
        return x.index != y.index ? x.index < y.index : floatBits(x.weight) < floatBits(y.weight);
    };
    const auto equal = [](const VertexWeight& x, const VertexWeight& y) {
        return x.index == y.index && x.weight == y.weight;
    };
    constexpr std::size_t kInline = 16;
    if (a.size() <= kInline) {
        std::array<VertexWeight, kInline> x;
        std::array<VertexWeight, kInline> y;
        const auto xEnd = std::copy(a.begin(), a.end(), x.begin());
        const auto yEnd = std::copy(b.begin(), b.end(), y.begin());
        std::sort(x.begin(), xEnd, before);
        std::sort(y.begin(), yEnd, before);
        return std::equal(x.begin(), xEnd, y.begin(), equal);
    }
    std::vector<VertexWeight> x = a;
    std::vector<VertexWeight> y = b;
    std::sort(x.begin(), x.end(), before);
    std::sort(y.begin(), y.end(), before);
    return std::equal(x.begin(), x.end(), y.begin(), equal);
}

// --- Classes of mergeable elements --------------------------------------------------------------

// Smallest and largest corner index into one attribute array.
std::pair<std::int32_t, std::int32_t> cornerIndexRange(const std::vector<Vertex>& corners,
                                                       std::int32_t Vertex::*member) {
    using Range = std::pair<std::int32_t, std::int32_t>;
    return tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, corners.size(), kGrain),
        Range{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
        [&](const auto& range, Range r) {
            for (std::size_t k = range.begin(); k != range.end(); ++k) {
                r.first = std::min(r.first, corners[k].*member);
                r.second = std::max(r.second, corners[k].*member);
            }
            return r;
        },
        [](Range a, Range b) {
            return Range{std::min(a.first, b.first), std::max(a.second, b.second)};
        });
}

// Gives every element i in [0, n) the index of a representative of its class: two elements share a
// class exactly when their values, their skin keys and their values in every target array are all
// equal. Elements holding a NaN anywhere are their own class. Which member represents a class may
// depend on scheduling; the classes themselves do not, and nothing downstream looks at more.
template <typename List>
Scratch<std::int32_t> classify(const List& values, const std::vector<const List*>& targets, const WeightLists* weights,
                               std::size_t n) {
    // Hashes cover the base value, the skin key and, per target, the target index and value where
    // it differs from the base; for elements with equal base values that is the same as hashing
    // every target value. The first 64 targets also leave a bit where they differ, so that
    // comparing two candidates looks at those targets only where one of them moves.
    constexpr std::size_t kMaskedTargets = 64;
    Scratch<std::uint64_t> hashes(n);
    Scratch<std::uint64_t> moved(targets.empty() ? 0 : n);
    Scratch<std::int32_t> classes(n);
    constexpr std::int32_t kNoClass = -1;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, kGrain), [&](const auto& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            bool nan = values[i].hasNaN();
            std::uint64_t hash = hashElement(0, values[i]);
            if (weights != nullptr) {
                nan = nan || hasNaNWeight((*weights)[i]);
                hash = combine(hash, hashInfluences((*weights)[i]));
            }
            hashes[i] = hash;
            if (!targets.empty()) {
                moved[i] = 0;
            }
            classes[i] = nan ? static_cast<std::int32_t>(i) : kNoClass;
        }
        // Target by target over the block keeps each pass over memory sequential.
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const List& target = *targets[t];
            for (std::size_t i = range.begin(); i != range.end(); ++i) {
                if (!sameElement(target[i], values[i])) {
                    hashes[i] = hashElement(combine(hashes[i], t + 1), target[i]);
                    if (t < kMaskedTargets) {
                        moved[i] |= std::uint64_t{1} << t;
                    }
                    if (target[i].hasNaN()) {
                        classes[i] = static_cast<std::int32_t>(i);
                    }
                }
            }
        }
    });

    const auto same = [&](std::size_t i, std::size_t j) {
        if (hashes[i] != hashes[j] || !sameElement(values[i], values[j])) {
            return false;
        }
        if (weights != nullptr && !sameInfluences((*weights)[i], (*weights)[j])) {
            return false;
        }
        if (targets.empty()) {
            return true;
        }
        if (moved[i] != moved[j]) {
            return false;
        }
        // Equal bases and equal bits: a masked target where neither moves holds the base for both.
        for (std::uint64_t bits = moved[i]; bits != 0; bits &= bits - 1) {
            const List& target = *targets[static_cast<std::size_t>(std::countr_zero(bits))];
            if (!sameElement(target[i], target[j])) {
                return false;
            }
        }
        return std::all_of(targets.begin() + static_cast<std::ptrdiff_t>(std::min(targets.size(), kMaskedTargets)),
                           targets.end(), [&](const List* target) { return sameElement((*target)[i], (*target)[j]); });
    };

    // Lock-free open addressing: a slot, once claimed by an element, never changes, and every
    // element walks the probe sequence of its hash, so equal elements always meet in one slot
    // however the claims interleave.
    const std::size_t tableSize = std::bit_ceil(std::max<std::size_t>(2 * n, 16));
    const std::size_t mask = tableSize - 1;
    Scratch<std::uint32_t> slots(tableSize);
    parallelFill(slots, std::uint32_t{0});
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, kGrain), [&](const auto& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            if (classes[i] != kNoClass) {
                continue;
            }
            const auto claim = static_cast<std::uint32_t>(i + 1);
            for (std::size_t s = hashes[i] & mask;; s = (s + 1) & mask) {
                std::atomic_ref<std::uint32_t> slot(slots[s]);
                std::uint32_t occupant = slot.load(std::memory_order_acquire);
                if (occupant == 0 && slot.compare_exchange_strong(occupant, claim, std::memory_order_acq_rel)) {
                    classes[i] = static_cast<std::int32_t>(i);
                    break;
                }
                if (same(i, occupant - 1)) {
                    classes[i] = static_cast<std::int32_t>(occupant - 1);
                    break;
                }
            }
        }
    });
    return classes;
}

// Numbers the classes in order of first reference by the corners. Equivalent to walking the corners
// in order and handing out the next number to each class met for the first time, but in parallel:
// find each class's first corner, then count the first corners before each one.
Remap renumber(const std::vector<Vertex>& corners, std::int32_t Vertex::*member, const Scratch<std::int32_t>& classes) {
    const std::size_t cornerCount = corners.size();
    const std::size_t n = classes.size();
    const auto classOf = [&](std::size_t k) { return static_cast<std::size_t>(classes[corners[k].*member]); };

    Scratch<std::int32_t> firstCorner(n);
    parallelFill(firstCorner, std::numeric_limits<std::int32_t>::max());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, cornerCount, kGrain), [&](const auto& range) {
        for (std::size_t k = range.begin(); k != range.end(); ++k) {
            std::atomic_ref<std::int32_t> first(firstCorner[classOf(k)]);
            const auto corner = static_cast<std::int32_t>(k);
            std::int32_t current = first.load(std::memory_order_relaxed);
            while (corner < current && !first.compare_exchange_weak(current, corner, std::memory_order_relaxed)) {}
        }
    });

    Remap remap{Scratch<std::int32_t>(cornerCount), Scratch<std::int32_t>(std::min(n, cornerCount)), false};
    // New number of each class, written at its first corner and read by all of its corners.
    Scratch<std::int32_t> newOfClass(n);
    const std::int32_t kept = tbb::parallel_scan(
        tbb::blocked_range<std::size_t>(0, cornerCount, kGrain), std::int32_t{0},
        [&](const auto& range, std::int32_t count, bool isFinal) {
            for (std::size_t k = range.begin(); k != range.end(); ++k) {
                const std::size_t c = classOf(k);
                if (firstCorner[c] == static_cast<std::int32_t>(k)) {
                    if (isFinal) {
                        newOfClass[c] = count;
                        remap.oldIndices[count] = corners[k].*member;
                    }
                    ++count;
                }
            }
            return count;
        },
        std::plus<>());
    remap.oldIndices.cut(static_cast<std::size_t>(kept));

    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, cornerCount, kGrain), [&](const auto& range) {
        for (std::size_t k = range.begin(); k != range.end(); ++k) {
            remap.newIndices[k] = newOfClass[classOf(k)];
        }
    });
    remap.identity = true;
    for (std::size_t j = 0; j < remap.oldIndices.size() && remap.identity; ++j) {
        remap.identity = remap.oldIndices[j] == static_cast<std::int32_t>(j);
    }
    return remap;
}

// The renumbering of one attribute array, or nothing when the corners, the array, a target array
// or the skin does not cover every referenced index.
template <typename List>
std::optional<Remap> buildRemap(const List& values, const std::vector<const List*>& targets,
                                const std::vector<Vertex>& corners, std::int32_t Vertex::*member,
                                const MeshSkin* skin) {
    // Corners are numbered with 32-bit indices like the elements.
    if (corners.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    const auto [lowest, highest] = cornerIndexRange(corners, member);
    if (lowest < 0) {
        return std::nullopt;
    }
    // Elements beyond the highest referenced index are never looked at.
    const std::size_t n = static_cast<std::size_t>(highest) + 1;
    if (values.size() < n || (skin != nullptr && skin->vertices_weights.size() < n) ||
        std::any_of(targets.begin(), targets.end(), [&](const List* target) { return target->size() < n; })) {
        return std::nullopt;
    }
    return renumber(corners, member, classify(values, targets, skin != nullptr ? &skin->vertices_weights : nullptr, n));
}

// --- Applying a remap, allocation first ---------------------------------------------------------

// The array rebuilt in new order, or nothing when the remap only cuts it. Reads only, so an
// allocation failure here leaves the mesh as it was.
template <typename List>
std::optional<List> gather(const List& values, const Remap& remap) {
    if (remap.identity) {
        return std::nullopt;
    }
    List result(remap.oldIndices.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, result.size(), kGrain), [&](const auto& range) {
        for (std::size_t j = range.begin(); j != range.end(); ++j) {
            result[j] = values[remap.oldIndices[j]];
        }
    });
    return result;
}

// Puts a gathered array in place, or cuts the array for an identity remap; allocates nothing.
template <typename List>
void commit(List& values, std::optional<List>& gathered, const Remap& remap) {
    if (gathered) {
        values.swap(*gathered);
    } else {
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(remap.oldIndices.size()), values.end());
    }
}

// Weight lists are moved, not copied, into a list of lists allocated beforehand.
void commitSkin(WeightLists& lists, WeightLists& reordered, const Remap& remap) {
    if (remap.identity) {
        lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(remap.oldIndices.size()), lists.end());
        return;
    }
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, reordered.size(), kGrain), [&](const auto& range) {
        for (std::size_t j = range.begin(); j != range.end(); ++j) {
            reordered[j] = std::move(lists[remap.oldIndices[j]]);
        }
    });
    lists.swap(reordered);
}

}  // namespace

void optimizeGeometry(Mesh& mesh, MeshSkin* skin, std::vector<MeshBlendshape*> blendshapes) {
    if (mesh.positions.empty() || mesh.normals.empty() || mesh.vertices.empty()) {
        return;
    }
    std::vector<const Vector4fList*> targetPositions;
    std::vector<const Vector4fList*> targetNormals;
    std::vector<MeshShape*> shapes;
    for (MeshBlendshape* blendshape : blendshapes) {
        VK_CHECK(blendshape != nullptr, "optimizeGeometry takes no null blend shape");
        for (MeshBlendshapeChannel& channel : *blendshape) {
            for (MeshShape& shape : channel) {
                targetPositions.push_back(&shape.vertices);
                targetNormals.push_back(&shape.normals);
                shapes.push_back(&shape);
            }
        }
    }

    // Phase 1: the three renumberings, reading only.
    std::optional<Remap> positions;
    std::optional<Remap> normals;
    std::optional<Remap> uvs;
    tbb::parallel_invoke(
        [&] { positions = buildRemap(mesh.positions, targetPositions, mesh.vertices, &Vertex::vertex_index, skin); },
        [&] { normals = buildRemap(mesh.normals, targetNormals, mesh.vertices, &Vertex::normal_index, nullptr); },
        [&] { uvs = buildRemap(mesh.uvs, {}, mesh.vertices, &Vertex::uv_index, nullptr); });
    if (!positions || !normals || !uvs) {
        return;
    }

    // Phases 2 and 3: every new array is built before anything changes, so that running out of
    // memory cannot leave targets renumbered while the corners are not.
    const std::size_t shapeCount = shapes.size();
    std::vector<std::optional<Vector4fList>> shapePositions(shapeCount);
    std::vector<std::optional<Vector4fList>> shapeNormals(shapeCount);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, shapeCount, 1), [&](const auto& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            shapePositions[i] = gather(shapes[i]->vertices, *positions);
            shapeNormals[i] = gather(shapes[i]->normals, *normals);
        }
    });
    std::optional<Vector4fList> meshPositions;
    std::optional<Vector4fList> meshNormals;
    std::optional<Vector2fList> meshUvs;
    WeightLists reorderedWeights;
    tbb::parallel_invoke([&] { meshPositions = gather(mesh.positions, *positions); },
                         [&] { meshNormals = gather(mesh.normals, *normals); },
                         [&] { meshUvs = gather(mesh.uvs, *uvs); },
                         [&] {
                             if (skin != nullptr && !positions->identity) {
                                 reorderedWeights.resize(positions->oldIndices.size());
                             }
                         });

    // Nothing below allocates storage for the data.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, shapeCount, 1), [&](const auto& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            commit(shapes[i]->vertices, shapePositions[i], *positions);
            commit(shapes[i]->normals, shapeNormals[i], *normals);
        }
    });
    commit(mesh.positions, meshPositions, *positions);
    commit(mesh.normals, meshNormals, *normals);
    commit(mesh.uvs, meshUvs, *uvs);
    if (skin != nullptr) {
        commitSkin(skin->vertices_weights, reorderedWeights, *positions);
    }
    // Phase 4: the corners.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mesh.vertices.size(), kGrain), [&](const auto& range) {
        for (std::size_t k = range.begin(); k != range.end(); ++k) {
            mesh.vertices[k] = Vertex{positions->newIndices[k], normals->newIndices[k], uvs->newIndices[k]};
        }
    });
}

}  // namespace common::geometry
