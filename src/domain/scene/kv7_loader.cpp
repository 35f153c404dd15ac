#include "domain/scene/kv7_loader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include <Eigen/Geometry>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <rapidxml/rapidxml.hpp>
#include <tbb/parallel_for.h>

#include "common/math/compressed_quaternion.h"
#include "common/math/half.h"
#include "common/math/matrix_utils.h"
#include "common/math/rotation.h"
#include "common/message_handling/i_message_handler.h"
#include "common/utils/string_utils.h"
#include "common/zvk_exception.h"
#include "domain/scene/frames/stretch.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/kv7_joint.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/scene_temporary.h"
#include "domain/scene/session/session.h"
#include "logger/scoped_logger.h"

namespace domain::scene::kv7_loader {

namespace {

namespace bh = model::behaviour;
using model::Data_value_view;
using ObjectId = common::GenericId<model::ModelObject>;
using DataId = common::GenericId<model::Data>;

constexpr std::size_t kRecordBytes = 12;

// Reads of one frame: statics, the frame's animation values and its temporary values.
struct Views {
    Data_value_view statics;
    Data_value_view animation;
    Data_value_view temporary;
};

template <class T, class Ref>
T value(const Ref& ref, const model::Topology& topology, const Views& views) {
    return model::access::data_value_typed::get(ref, topology, views.statics, views.animation, views.temporary);
}

// Little-endian bytes of a whole file, written to the stream at once.
class Bytes {
public:
    explicit Bytes(std::size_t capacity) { bytes_.reserve(capacity); }
    template <class T>
    void put(T value) {
        using U = std::make_unsigned_t<T>;
        auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes_.push_back(static_cast<char>(bits & 0xFFu));
            bits = static_cast<U>(bits >> 8);
        }
    }
    // count zero bytes to fill in place; returns where they start.
    char* grow(std::size_t count) {
        const auto at = bytes_.size();
        bytes_.resize(at + count);
        return bytes_.data() + at;
    }
    const std::string& text() const { return bytes_; }

private:
    std::string bytes_;
};

const Eigen::Matrix4f& mirror() {
    static const Eigen::Matrix4f b = Eigen::Vector4f(-1.f, 1.f, 1.f, 1.f).asDiagonal();
    return b;
}

Eigen::Matrix4f matrixOf(const Eigen::Matrix3f& rotation, const Eigen::Vector3f& scale,
                         const Eigen::Vector3f& position) {
    return common::getMatrix4fFromM3AndTranslation(rotation * common::makeScaleMatrix(scale), position);
}

void putWord(char* out, std::uint16_t word) {
    out[0] = static_cast<char>(word & 0xFFu);
    out[1] = static_cast<char>(word >> 8);
}

// One 12-byte record at out.
void save_transform(char* out, const Eigen::Vector3f& position, const math::Rotation& rotation,
                    const Eigen::Vector3f& scale) {
    const Eigen::Matrix4f m = mirror() * matrixOf(rotation.toRotationMatrix(), scale, position) * mirror();
    const auto [translation, quaternion, dropped] = common::decomposeMatrix(m);
    for (int i = 0; i < 3; ++i) putWord(out + 2 * i, common::Half(translation[i]).bits());
    const common::CompressedQuaternion packed(quaternion);
    for (int i = 0; i < 3; ++i) putWord(out + 6 + 2 * i, packed.words()[static_cast<std::size_t>(i)]);
}

void save_identity(char* out) {
    save_transform(out, Eigen::Vector3f::Zero(), math::Rotation(Eigen::Quaternionf::Identity()),
                   Eigen::Vector3f::Ones());
}

// The records of frames [0, frames) in parallel, each frame into its own bytes: record(f, j, at).
template <class Fn>
void putRecords(Bytes& out, std::size_t frames, std::size_t joints, Fn&& record) {
    char* begin = out.grow(frames * joints * kRecordBytes);
    tbb::parallel_for(std::size_t{0}, frames, [&](std::size_t f) {
        for (std::size_t j = 0; j < joints; ++j) record(f, j, begin + (f * joints + j) * kRecordBytes);
    });
}

// Where a transform's value is read on every frame, found once with the checks of a typed
// read: the default of a null id, else the data's mode and its slot in the values of T.
template <class T>
struct Place {
    std::optional<T> fixed;
    model::Data::Mode mode = model::Data::Mode::Animation;
    std::size_t rank = 0;

    template <class Ref>
    Place(const Ref& ref, const model::Topology& topology) {
        if (ref.isNull()) {
            fixed = model::access::data_value_typed::get(ref, topology, {}, {});
            return;
        }
        const model::Data& data = model::access::data::get(ref.untyped(), topology);
        if (data.type != model::data_value_index<T>()) {
            model::access::data_value_typed::detail::throwWrongValueType(ref.untyped(), data.type,
                                                                         model::data_value_index<T>());
        }
        mode = data.mode;
        rank = static_cast<std::size_t>(model::access::type_rank::get(data, topology));
    }
    T at(const Views& views) const {
        if (fixed) return *fixed;
        const model::Data_value_source source{views.statics, views.animation, views.temporary};
        return model::values<T>(source.at(mode)).at(rank);
    }
};

// A joint's local transform on any frame.
struct Local {
    Place<Eigen::Vector3f> position;
    Place<math::Rotation> rotation;
    Place<Eigen::Vector3f> scale;

    Local(const bh::Transform& t, const model::Topology& topology)
        : position(t.local_position, topology), rotation(t.local_rotation, topology), scale(t.local_scale, topology) {}
};

struct FileJoint {
    const bh::Transform* transform = nullptr;
    std::int16_t index = 0;
};

std::vector<Local> localsOf(const std::vector<FileJoint>& joints, const model::Topology& topology) {
    std::vector<Local> locals;
    locals.reserve(joints.size());
    for (const auto& joint : joints) locals.emplace_back(*joint.transform, topology);
    return locals;
}

std::string objectName(const model::Topology& topology, const ObjectId& object) {
    const auto& byId = topology.objects().get<domain::index::byId>();
    const auto found = byId.find(object);
    return found == byId.end() ? std::string() : found->name;
}

// The exported joints that go into the file, every check made.
std::vector<FileJoint> exportedJoints(const Scene& scene, const Views& views) {
    const auto& topology = scene.getTopology();
    struct Taken {
        const bh::Kv7Joint* joint;
        int index;
    };
    std::vector<Taken> taken;
    model::access::forEachBehaviour<bh::Kv7Joint>(topology, [&](const bh::Kv7Joint& joint) {
        if (value<bool>(joint.exported, topology, views))
            taken.push_back({&joint, value<int>(joint.index, topology, views)});
    });
    std::map<int, std::vector<std::string>> names;
    for (const auto& t : taken) names[t.index].push_back(objectName(topology, t.joint->objectId));
    for (const auto& [index, objects] : names) {
        if (objects.size() > 1) {
            throw std::runtime_error(fmt::format(
                "Multiple objects with same indices are selected for export: index {}, {}", index, objects));
        }
    }
    std::vector<FileJoint> joints;
    for (const auto& t : taken) {
        const auto* transform = model::access::findBehaviour<bh::Transform>(t.joint->objectId, topology);
        if (transform == nullptr) continue;
        if (t.index < INT16_MIN || t.index > INT16_MAX) {
            throw std::runtime_error(fmt::format("kv7 index {} of {} does not fit 16 bits", t.index,
                                                 objectName(topology, t.joint->objectId)));
        }
        joints.push_back({transform, static_cast<std::int16_t>(t.index)});
    }
    return joints;
}

void putSectionHead(Bytes& out, std::int32_t frames, const std::vector<FileJoint>& joints) {
    out.put(frames);
    out.put(static_cast<std::int32_t>(joints.size()));
    for (const auto& joint : joints) out.put(joint.index);
}

void save_pose(Bytes& out, const Scene& scene, const std::vector<FileJoint>& joints, std::size_t first,
               std::size_t last) {
    const auto& animation = scene.get_animation();
    const auto locals = localsOf(joints, scene.getTopology());
    putRecords(out, last - first + 1, joints.size(), [&](std::size_t i, std::size_t j, char* at) {
        const std::size_t f = first + i;
        const Views views{Data_value_view(scene.getStatics()), Data_value_view(animation[f]),
                          scene.getTemporary().at(f)};
        const auto& local = locals[j];
        save_transform(at, local.position.at(views), local.rotation.at(views), local.scale.at(views));
    });
}

void save_tangents(Bytes& out, const Scene& scene, const std::vector<FileJoint>& joints, std::size_t first,
                   std::size_t last) {
    const auto identities = [&] {
        putRecords(out, 1, joints.size(), [](std::size_t, std::size_t, char* at) { save_identity(at); });
    };
    identities();
    if (last >= first + 2) {
        // 3n - 2 samples put sample 3f exactly at frame f and 3f ± 1 at f ± 1/3.
        const int n = static_cast<int>(scene.get_animation().size());
        const interpolation::Zoom zoom{0, n, 3 * n - 2, interpolation::linear_zoom_fn, false};
        const auto resampled = stretch(zoom, scene, true);
        const auto temporary = attachTemporaryToScene(
            scene, resampled, [zoom, n](unsigned long i) { return stretched_frame_no(zoom, static_cast<int>(i), n); });
        const auto locals = localsOf(joints, scene.getTopology());
        const auto at = [&](std::size_t sample) {
            return Views{Data_value_view(scene.getStatics()), Data_value_view(resampled.at(sample)),
                         temporary.at(sample)};
        };
        putRecords(out, last - first - 1, joints.size(), [&](std::size_t i, std::size_t j, char* record) {
            const std::size_t f = first + 1 + i;
            const Views before = at(3 * f - 1);
            const Views after = at(3 * f + 1);
            const auto& local = locals[j];
            const auto p1 = local.position.at(before);
            const auto r1 = local.rotation.at(before);
            const auto p2 = local.position.at(after);
            const auto r2 = local.rotation.at(after);
            save_transform(record, p2 - p1, r2 * r1.toQuaternion().conjugate(), Eigen::Vector3f::Ones());
        });
    }
    if (last > first) identities();
}

// Bounds-checked little-endian reads over the bytes of a stream.
class Reader {
public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    template <class T>
    T get() {
        if (left() < sizeof(T)) throw std::runtime_error("unexpected eof");
        using U = std::make_unsigned_t<T>;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits = static_cast<U>(bits | (static_cast<U>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i)));
        }
        at_ += sizeof(T);
        return static_cast<T>(bits);
    }
    void skip(std::size_t count) {
        if (left() < count) throw std::runtime_error("unexpected eof");
        at_ += count;
    }
    std::size_t left() const { return bytes_.size() - at_; }
    // The bytes not read yet.
    const char* here() const { return bytes_.data() + at_; }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// The rest of the stream, read in blocks straight from its buffer (the stream's state is not
// touched, as with a stream buffer iterator).
std::string slurp(std::istream& in) {
    std::string bytes;
    auto* buffer = in.rdbuf();
    if (buffer == nullptr) return bytes;
    constexpr std::streamsize kBlock = 1 << 16;
    while (true) {
        const auto at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(kBlock));
        const auto got = std::max<std::streamsize>(buffer->sgetn(bytes.data() + at, kBlock), 0);
        bytes.resize(at + static_cast<std::size_t>(got));
        if (got < kBlock) return bytes;
    }
}

struct Target {
    ObjectId object;
    decltype(bh::Transform::local_position) position;
    decltype(bh::Transform::local_rotation) rotation;
    decltype(bh::Transform::local_scale) scale;
};

// Index → the transform of the first joint marked for import that carries it.
std::map<int, Target> importTargets(const Scene& scene) {
    const auto& topology = scene.getTopology();
    const auto& animation = scene.get_animation();
    const Views views{Data_value_view(scene.getStatics()),
                      animation.empty() ? Data_value_view() : Data_value_view(animation.front()),
                      {}};
    std::map<int, Target> targets;
    model::access::forEachBehaviour<bh::Kv7Joint>(topology, [&](const bh::Kv7Joint& joint) {
        if (!value<bool>(joint.imported, topology, views)) return;
        const auto* transform = model::access::findBehaviour<bh::Transform>(joint.objectId, topology);
        if (transform == nullptr) {
            throw common::ZvkException(
                fmt::format("Kv7Joint with id {} doesn't have an Transform behaviour", joint.id));
        }
        targets.emplace(
            value<int>(joint.index, topology, views),
            Target{joint.objectId, transform->local_position, transform->local_rotation, transform->local_scale});
    });
    return targets;
}

// The import writes positions and rotations into the frames' animation values.
void checkAnimated(const Scene& scene, const Target& target) {
    const auto& topology = scene.getTopology();
    for (const DataId& id : {target.position.untyped(), target.rotation.untyped()}) {
        const model::Data* data = id.isNull() ? nullptr : model::access::data::find(id, topology);
        if (data == nullptr || data->mode != model::Data::Mode::Animation) {
            throw std::runtime_error(fmt::format("kv7 joint {} has no animated local position and rotation",
                                                 objectName(topology, target.object)));
        }
    }
}

// Every frame from the layer's first key to last becomes a key with a STEP interval.
void keyEveryFrame(layers::Layer& layer, layers::Frame last) {
    if (!layer.sections.contains(last)) {
        auto section = layer.actualSection(last);
        section.key.label = LayerFrame::noLabel;
        section.key.velocities.clear();
        layer.sections.emplace(last, std::move(section));
    }
    for (auto h = layer.sections.begin(); h != layer.sections.end() && h->first < last;) {
        h->second.interval.interpolation = GeneralInterpolatorType::STEP;
        const auto l = std::next(h);
        if (l == layer.sections.end()) break;
        for (layers::Frame f = h->first + 1; f < l->first; ++f) {
            auto copy = l->second;
            copy.interval.interpolation = GeneralInterpolatorType::STEP;
            layer.sections.emplace(f, std::move(copy));
        }
        h = l;
    }
}

struct Column {
    bool matched = false;
    Target target;
};

// The slot of an animated data in the frames' values of type T; the checks of a typed read.
template <class T, class Ref>
std::size_t animatedSlot(const Ref& ref, const model::Topology& topology) {
    const model::Data& data = model::access::data::get(ref.untyped(), topology);
    if (data.type != model::data_value_index<T>()) {
        model::access::data_value_typed::detail::throwWrongValueType(ref.untyped(), data.type,
                                                                     model::data_value_index<T>());
    }
    return static_cast<std::size_t>(model::access::type_rank::get(data, topology));
}

// Where a matched column reads and writes its target's values.
struct Slots {
    std::size_t position = 0;
    std::size_t rotation = 0;
    // The scale's slot when it is animated; otherwise it is read through its mode.
    std::optional<std::size_t> scale;
};

// Sets every record's target on its frame. Targets are resolved once, column by column with
// the checks the first frame's reads would make; frames are independent, so they run in
// parallel, while the columns of one frame keep their order (a later column of the same
// index wins).
void bakeRecords(const Scene& scene, const model::Topology& topology, model::Animation_frames& animation,
                 const PoseSection& pose, const std::vector<Column>& columns) {
    const std::size_t n = pose.indices.size();
    const auto frames = static_cast<std::size_t>(pose.frames);
    if (frames == 0 || n == 0) return;
    const Data_value_view statics(scene.getStatics());
    std::vector<Slots> slots(n);
    for (std::size_t c = 0; c < n; ++c) {
        if (!columns[c].matched) continue;
        const auto& target = columns[c].target;
        auto& slot = slots[c];
        slot.position = animatedSlot<Eigen::Vector3f>(target.position, topology);
        slot.rotation = animatedSlot<math::Rotation>(target.rotation, topology);
        const model::Data* scale =
            target.scale.isNull() ? nullptr : model::access::data::find(target.scale.untyped(), topology);
        if (scale != nullptr && scale->mode == model::Data::Mode::Animation) {
            slot.scale = animatedSlot<Eigen::Vector3f>(target.scale, topology);
        } else {
            value<Eigen::Vector3f>(target.scale, topology, Views{statics, Data_value_view(animation[0]), {}});
        }
    }
    tbb::parallel_for(std::size_t{0}, frames, [&](std::size_t f) {
        auto& frame = animation[f];
        auto& positions = model::values<Eigen::Vector3f>(frame);
        auto& rotations = model::values<math::Rotation>(frame);
        const Views views{statics, Data_value_view(frame), {}};
        for (std::size_t c = 0; c < n; ++c) {
            if (!columns[c].matched) continue;
            const auto& record = pose.records[f * n + c];
            const auto& slot = slots[c];
            const Eigen::Vector3f p = positions.at(slot.position);
            const math::Rotation r = rotations.at(slot.rotation);
            const Eigen::Vector3f s = slot.scale ? positions.at(*slot.scale)
                                                 : value<Eigen::Vector3f>(columns[c].target.scale, topology, views);
            const Eigen::Matrix4f m = mirror() * matrixOf(r.toRotationMatrix(), s, p) * mirror();
            const auto scale = std::get<2>(common::decomposeMatrix(m));
            const Eigen::Quaternionf q(record.rotation[3], record.rotation[0], record.rotation[1], record.rotation[2]);
            const Eigen::Vector3f position(record.position[0], record.position[1], record.position[2]);
            const Eigen::Matrix4f mirrored = mirror() * matrixOf(q.toRotationMatrix(), scale, position) * mirror();
            const auto [translation, rotation, dropped] = common::decomposeMatrix(mirrored);
            positions.at(slot.position) = translation;
            rotations.at(slot.rotation) = math::Rotation(rotation);
        }
    });
}

void import(session::Session& session, const Scene& scene, const PoseSection& pose,
            const std::vector<Column>& columns) {
    auto& layers = session.takeLayers(true);
    auto& animation = session.takeAnimation(true);
    auto& topology = session.takeTopology();
    auto& update = session.takeUpdate();
    auto& settings = session.takeSettings();
    const auto frames = static_cast<std::size_t>(pose.frames);

    std::vector<Guid> keyed;
    std::set<Guid> seen;
    for (const auto& column : columns) {
        if (!column.matched) continue;
        const Guid layer = layers.layers.layerIdByObjIdOrNull(column.target.object);
        if (!layer.isNull() && seen.insert(layer).second) keyed.push_back(layer);
    }
    if (frames > 0 && animation.size() < frames) {
        const auto last = animation.at(animation.size() - 1);
        while (animation.size() < frames) animation.push_back(last);
    }
    if (frames > 0) {
        for (const auto& id : keyed) keyEveryFrame(layers.layers.at(id), frames - 1);
    }

    bakeRecords(scene, topology, animation, pose, columns);
    std::unordered_set<DataId> changed;
    for (const auto& column : columns) {
        if (!column.matched) continue;
        for (const DataId& id :
             {column.target.position.untyped(), column.target.rotation.untyped(), column.target.scale.untyped()}) {
            if (!id.isNull()) changed.insert(id);
        }
    }
    update = interpolation::generate_update(topology, rig_node::Rig_context{&scene.getAssetsManager()});
    layers::Editor editor(layers);
    editor.normalizeSections(topology);
    if (frames == 0) return;
    // Neither the layers holding the changed data nor, unless an interval changes, the
    // layout moves from frame to frame: both are found once, the layout again after a change.
    std::vector<Guid> fixed;
    for (const auto& id : layers::Viewer(layers).layerIdsByActuals(topology, changed, false)) {
        if (std::find(fixed.begin(), fixed.end(), id) == fixed.end()) fixed.push_back(id);
    }
    auto layout = interpolation::generate_layout(layers, topology);
    for (std::size_t i = 0; i < frames; ++i) {
        bool refixed = false;
        for (const auto& id : fixed) {
            refixed = editor.setFixedInterpolationOrKeyIfNeed(id, i, layers::FixInterpolation::Fixed) || refixed;
        }
        if (refixed) {
            editor.normalizeSections(topology);
            layout = interpolation::generate_layout(layers, topology);
        }
        update.update(topology, scene.getStatics(), animation[i], changed, settings, static_cast<int>(i), layers,
                      layout, scene.equilibrateSettings, false, 3);
    }
}

// The deepest element nesting of an XML text as RapidXml would reach it, counted without
// recursion; stops where the text stops being XML (the parser fails there too).
int xmlDepth(const std::string& text) {
    const auto npos = std::string::npos;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto skipTo = [&](const char* end) {
        const auto found = text.find(end, i);
        i = found == npos ? n : found + std::strlen(end);
    };
    while ((i = text.find('<', i)) != npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            skipTo("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            skipTo("?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            int brackets = 0;
            for (++i; i < n; ++i) {
                if (text[i] == '[') ++brackets;
                if (text[i] == ']') --brackets;
                if (text[i] == '>' && brackets <= 0) break;
            }
            ++i;
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            skipTo(">");
        } else {
            // An element: its name, attributes with quoted values, then "/>" or ">".
            ++i;
            while (i < n && !space(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '?' && text[i] != '\0')
                ++i;
            while (true) {
                while (i < n && space(text[i])) ++i;
                if (i >= n || text[i] == '>' || text[i] == '/') break;
                const auto equals = text.find('=', i);
                if (equals == npos) return deepest;
                i = equals + 1;
                while (i < n && space(text[i])) ++i;
                if (i >= n || (text[i] != '"' && text[i] != '\'')) return deepest;
                const auto close = text.find(text[i], i + 1);
                if (close == npos) return deepest;
                i = close + 1;
            }
            if (i >= n) return deepest;
            // A self-closing element is one level deeper too, though nothing is inside it.
            deepest = std::max(deepest, depth + 1);
            if (text[i] == '>') ++depth;
            ++i;
        }
    }
    return deepest;
}

}  // namespace

void save(std::ostream& out, const Scene& scene, std::size_t first, std::size_t last) {
    const auto& animation = scene.get_animation();
    if (first > last || last >= animation.size()) {
        throw std::out_of_range(
            fmt::format("kv7 frames {} to {} lie outside the animation of {} frames", first, last, animation.size()));
    }
    const Views views{Data_value_view(scene.getStatics()), Data_value_view(animation[first]), {}};
    const auto joints = exportedJoints(scene, views);
    const auto frames = static_cast<std::int32_t>(last - first + 1);
    const std::uint64_t body =
        8 + 2 * joints.size() + kRecordBytes * static_cast<std::uint64_t>(frames) * joints.size();
    Bytes bytes(26 + 2 * body);
    bytes.put(kFormatLabel);
    bytes.put(std::int16_t{2});
    bytes.put(body);
    bytes.put(body);
    putSectionHead(bytes, frames, joints);
    save_pose(bytes, scene, joints, first, last);
    putSectionHead(bytes, frames, joints);
    save_tangents(bytes, scene, joints, first, last);
    out.write(bytes.text().data(), static_cast<std::streamsize>(bytes.text().size()));
    if (!out) throw std::runtime_error("kv7 write failed");
}

PoseSection read(std::istream& in) {
    Reader reader(slurp(in));
    const auto label = reader.get<std::uint64_t>();
    if (label != kFormatLabel) {
        throw std::runtime_error(fmt::format("invalid format label({})", static_cast<std::int64_t>(label)));
    }
    const auto sections = reader.get<std::int16_t>();
    if (sections != 2) throw std::runtime_error(fmt::format("invalid section count({}!=2)", sections));
    reader.skip(16);
    PoseSection pose;
    pose.frames = reader.get<std::int32_t>();
    const auto joints = reader.get<std::int32_t>();
    // Counts are refused before anything is reserved for them.
    if (pose.frames < 0 || pose.frames > kMaxFrames) {
        throw std::runtime_error(fmt::format("invalid frame count({})", pose.frames));
    }
    if (joints < 0 || 2 * static_cast<std::uint64_t>(joints) > reader.left()) {
        throw std::runtime_error(fmt::format("invalid joint count({})", joints));
    }
    const std::uint64_t records = static_cast<std::uint64_t>(pose.frames) * static_cast<std::uint64_t>(joints);
    if (kRecordBytes * records > reader.left() - 2 * static_cast<std::uint64_t>(joints)) {
        throw std::runtime_error(fmt::format("invalid frame count({})", pose.frames));
    }
    pose.indices.reserve(static_cast<std::size_t>(joints));
    for (std::int32_t j = 0; j < joints; ++j) pose.indices.push_back(reader.get<std::int16_t>());
    // Every record is known to be there: they decode in parallel, each at its own place.
    pose.records.resize(static_cast<std::size_t>(records));
    const auto n = static_cast<std::size_t>(joints);
    const char* bytes = reader.here();
    tbb::parallel_for(std::size_t{0}, static_cast<std::size_t>(pose.frames), [&](std::size_t f) {
        for (std::size_t j = 0; j < n; ++j) {
            const char* at = bytes + (f * n + j) * kRecordBytes;
            const auto word = [at](std::size_t i) {
                return static_cast<std::uint16_t>(static_cast<unsigned char>(at[2 * i]) |
                                                  (static_cast<unsigned char>(at[2 * i + 1]) << 8));
            };
            Record& record = pose.records[f * n + j];
            record.frame = static_cast<std::int32_t>(f);
            record.column = static_cast<std::int32_t>(j);
            for (std::size_t i = 0; i < 3; ++i) record.position[i] = common::Half::fromBits(word(i)).toFloat();
            const auto q = common::CompressedQuaternion::fromWords(word(3), word(4), word(5)).toQuaternion();
            record.rotation[0] = q.x();
            record.rotation[1] = q.y();
            record.rotation[2] = q.z();
            record.rotation[3] = q.w();
        }
    });
    reader.skip(kRecordBytes * static_cast<std::size_t>(records));
    return pose;
}

void load(std::istream& in, Scene& scene, common::IMessageHandler* handler) {
    const PoseSection pose = read(in);
    auto targets = importTargets(scene);
    std::vector<Column> columns;
    std::vector<int> unmatched;
    for (const auto index : pose.indices) {
        const auto found = targets.find(index);
        if (found == targets.end()) {
            columns.push_back({});
            unmatched.push_back(index);
        } else {
            checkAnimated(scene, found->second);
            columns.push_back({true, found->second});
        }
    }
    for (const auto index : pose.indices) targets.erase(index);
    if (handler != nullptr && (!unmatched.empty() || !targets.empty())) {
        for (const auto& [index, target] : targets) unmatched.push_back(index);
        handler->process(fmt::format("Indices present in animation, not found in model {}", fmt::join(unmatched, ", ")),
                         common::IMessageHandler::Level::Warning, "", true);
    }
    scene.inSession("load kv7 animation", [&](session::Session& session) { import(session, scene, pose, columns); });
}

std::map<std::string, int> readBonesId(std::string text) {
    // RapidXml descends once per nesting level.
    if (xmlDepth(text) > kMaxXmlDepth) {
        throw common::ZvkException(fmt::format("XML parse error: elements nested deeper than {}", kMaxXmlDepth));
    }
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        document.parse<rapidxml::parse_no_data_nodes>(text.data());
    } catch (const rapidxml::parse_error& e) {
        const std::string message = e.what() == nullptr ? "" : e.what();
        throw common::ZvkException(message.empty() ? "XML parse error" : "XML parse error: " + message);
    }
    const std::vector<std::string> roots{"BonesData", "ModelObject"};
    const auto* root = getFirstNode(document, roots);
    if (root == nullptr) {
        throw common::ZvkException(fmt::format("No root node was found. Valid root nodes: {}", fmt::join(roots, ", ")));
    }
    const auto* bones = root->first_node("Bones");
    if (bones == nullptr) throw common::ZvkException("Bones node not found!");
    std::map<std::string, int> ids;
    for (const auto* bone = bones->first_node("Bone"); bone != nullptr; bone = bone->next_sibling("Bone")) {
        const auto* name = bone->first_attribute("Name");
        if (name == nullptr) throw common::ZvkException("Bones have wrong attributes");
        const std::string boneName(name->value(), name->value_size());
        const auto* id = bone->first_attribute("ID");
        if (id == nullptr) {
            throw common::ZvkException(fmt::format("Bone with name {} doesn't have an attribute ID", boneName));
        }
        const int value = std::stoi(std::string(id->value(), id->value_size()));
        ids.emplace(boneName, value);
    }
    return ids;
}

void loadBonesId(std::istream& in, Scene& scene) {
    const auto ids = readBonesId(std::string(std::istreambuf_iterator<char>(in), {}));
    scene.inSession("Load Bones id", [&](session::Session& session) {
        SceneModelEditor editor(session);
        std::vector<std::pair<ObjectId, std::string>> joints;
        const auto& topology = editor.topologyRef();
        for (const auto& object : topology.objects().get<domain::index::Sequence>()) {
            if (model::access::findBehaviour<bh::Joint>(object.id, topology) != nullptr) {
                joints.emplace_back(object.id, object.name);
            }
        }
        for (const auto& [object, name] : joints) {
            const auto found = ids.find(common::string::cutBackByFirst(name, ':'));
            if (found == ids.end()) {
                VK_LOG(Info) << fmt::format("Bone with name {} doesn't exist in xml", name);
                continue;
            }
            const auto* joint = model::access::findBehaviour<bh::Kv7Joint>(object, editor.topologyRef());
            if (joint == nullptr) {
                createKv7Joint(editor, object, found->second);
            } else if (!joint->index.isNull()) {
                editor.getDataEditor().setDataValue(joint->index, found->second);
            } else {
                // A joint without its index data gets one.
                const DataId id(Guid::generateGuid());
                editor.getDataEditor().addData(object, "Index", model::Data::Mode::Static, found->second, id);
                const auto behaviour = joint->id;
                editor.getBehaviourEditor().editBehaviour(
                    behaviour, [&](model::Behaviour* b) { static_cast<bh::Kv7Joint*>(b)->index = id; });
            }
        }
    });
}

void createKv7Joint(SceneModelEditor& editor, common::GenericId<model::ModelObject> object, int index) {
    auto joint = std::make_unique<bh::Kv7Joint>();
    joint->id = common::GenericId<model::Behaviour>(Guid::generateGuid());
    auto data = editor.getDataEditor();
    const auto add = [&](const char* name, const model::Data::Value& value) {
        const DataId id(Guid::generateGuid());
        data.addData(object, name, model::Data::Mode::Static, value, id);
        return id;
    };
    joint->index = add("Index", index);
    joint->imported = add("Imported", true);
    joint->exported = add("Exported", true);
    editor.getBehaviourEditor().addBehaviour(object, std::move(joint));
}

}  // namespace domain::scene::kv7_loader
