#include "rig_engine/inter_graph.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "logger/scoped_logger.h"

namespace rig_engine {

multi_write_error::multi_write_error(int index)
    : std::runtime_error(fmt::format("multi_write_error, {}", index)), index(index) {}

adjacent<int> make_adjacent(const std::vector<std::vector<int>>& lists) {
    adjacent<int> result;
    result.offsets.reserve(lists.size() + 1);
    result.offsets.push_back(0);
    for (const auto& list : lists) {
        result.targets.insert(result.targets.end(), list.begin(), list.end());
        result.offsets.push_back(static_cast<int>(result.targets.size()));
    }
    return result;
}

std::vector<std::vector<int>> make_animation_roots(const std::vector<const Frame_mask*>& masks,
                                                   const std::vector<Inter_frame_node>& inter_frame_nodes,
                                                   std::function<int(int)> frame_index) {
    if (masks.empty()) return {};
    std::vector<Frame_mask> open;
    open.reserve(masks.size());
    for (const Frame_mask* mask : masks) open.push_back(*mask);
    const auto dataCount = static_cast<std::uint32_t>(open.front().size());
    for (const auto& node : inter_frame_nodes) {
        for (int frame : node.write_frames) {
            auto&& flag = open[static_cast<std::size_t>(frame_index(frame))][static_cast<std::size_t>(node.data)];
            if (!flag) {
                // Wraps like the 32-bit product the index is defined by.
                throw multi_write_error(static_cast<int>(static_cast<std::uint32_t>(frame) * dataCount +
                                                         static_cast<std::uint32_t>(node.data)));
            }
            flag = false;
        }
    }
    std::vector<std::vector<int>> roots(open.size());
    for (std::size_t f = 0; f < open.size(); ++f) {
        for (std::size_t d = 0; d < open[f].size(); ++d) {
            if (open[f][d]) roots[f].push_back(static_cast<int>(d));
        }
    }
    return roots;
}

namespace {

using Counter = std::uint16_t;
using Entry = std::pair<int, not_a_dag::Node>;

// What depends only on which rig nodes a frame activates.
struct Prototype {
    // Data node → the active rig nodes reading it.
    adjacent<int> readers;
    // Per rig node, how many entries of readers name it.
    std::vector<Counter> in_degree;
};

std::shared_ptr<const Prototype> makePrototype(const std::vector<int>& active, const adjacent<int>& data_readers,
                                               std::size_t rigCount) {
    std::vector<char> isActive(rigCount, 0);
    for (int r : active) isActive[static_cast<std::size_t>(r)] = 1;
    auto prototype = std::make_shared<Prototype>();
    auto& readers = prototype->readers;
    const std::size_t dataCount = data_readers.size();
    readers.offsets.reserve(dataCount + 1);
    readers.offsets.push_back(0);
    for (std::size_t d = 0; d < dataCount; ++d) {
        for (int r : data_readers[d]) {
            if (isActive[static_cast<std::size_t>(r)]) readers.targets.push_back(r);
        }
        readers.offsets.push_back(static_cast<int>(readers.targets.size()));
    }
    prototype->in_degree.assign(rigCount, 0);
    for (int r : readers.targets) ++prototype->in_degree[static_cast<std::size_t>(r)];
    return prototype;
}

// Decrements counter and tells whether this decrement made it 0; counters wrap, so a value
// produced twice leaves its readers' counters away from 0 for good.
bool release(Counter& counter) {
    return --counter == 0;
}

class Sort {
public:
    Sort(const std::vector<std::vector<int>>& roots, const std::vector<const std::vector<int>*>& active,
         const std::vector<Inter_frame_node>& nodes, const adjacent<int>& rigOutputs, const adjacent<int>& dataReaders,
         std::function<int(int)> frameIndex)
        : roots_(roots),
          active_(active),
          nodes_(nodes),
          rigOutputs_(rigOutputs),
          frameIndex_(std::move(frameIndex)),
          frames_(roots.size()),
          rigCount_(rigOutputs.size()),
          dataCount_(dataReaders.size()) {
        buildPrototypes(dataReaders);
        buildInterReaders();
        rigCounters_.resize(frames_);
        forEachFrame([&](std::size_t f) { rigCounters_[f] = prototypes_[f]->in_degree; });
        interCounters_ = std::make_unique<std::atomic<Counter>[]>(nodes_.size());
        for (std::size_t k = 0; k < nodes_.size(); ++k) {
            interCounters_[k].store(static_cast<Counter>(nodes_[k].read_frames.size()), std::memory_order_relaxed);
        }
        buffer_.assign(nodes_.size(), 0);
    }

    std::vector<Level> run() {
        std::vector<Level> levels;
        levels.push_back(emptyLevel());
        levelZero(levels.back());
        while (true) {
            Level& last = levels.back();
            framePass(last);
            if (last.inter_frame_waves.back().empty()) break;
            Level next = emptyLevel();
            std::vector<int> wave = last.inter_frame_waves.back();
            while (true) {
                std::vector<int> following = afterWave(wave, next);
                if (following.empty()) break;
                last.inter_frame_waves.push_back(following);
                wave = std::move(following);
            }
            levels.push_back(std::move(next));
        }
        return levels;
    }

    bool complete() const {
        for (const auto& counters : rigCounters_) {
            if (std::any_of(counters.begin(), counters.end(), [](Counter c) { return c != 0; })) return false;
        }
        for (std::size_t k = 0; k < nodes_.size(); ++k) {
            if (interCounters_[k].load(std::memory_order_relaxed) != 0) return false;
        }
        return true;
    }

    // One cycle of the data nodes read by rig nodes left waiting; empty when none is found.
    not_a_dag::Cycle findCycle() {
        colours_.assign(frames_ * dataCount_, kWhite);
        for (std::size_t f = 0; f < frames_; ++f) {
            const auto& readers = prototypes_[f]->readers;
            const auto& counters = rigCounters_[f];
            // Where each rig node appears among the readers, ascending.
            std::unordered_map<int, std::vector<std::size_t>> positions;
            for (std::size_t pos = 0; pos < readers.targets.size(); ++pos) {
                positions[readers.targets[pos]].push_back(pos);
            }
            std::vector<char> tried(dataCount_, 0);
            std::vector<char> seen(rigCount_, 0);
            for (int r : readers.targets) {
                const auto rig = static_cast<std::size_t>(r);
                if (counters[rig] == 0 || seen[rig]) continue;
                // Later entries of the same rig node lead to the same data nodes.
                seen[rig] = 1;
                for (std::size_t pos : positions[r]) {
                    const auto upper =
                        std::upper_bound(readers.offsets.begin(), readers.offsets.end(), static_cast<int>(pos));
                    const auto d = static_cast<std::size_t>(upper - readers.offsets.begin() - 1);
                    if (tried[d]) continue;
                    auto cycle = cycleFrom(static_cast<int>(f), static_cast<int>(d));
                    if (!cycle.empty()) return cycle;
                    tried[d] = 1;
                }
            }
        }
        return {};
    }

private:
    // Colour values of the Boost Graph Library.
    static constexpr std::uint8_t kWhite = 0;
    static constexpr std::uint8_t kGray = 1;
    static constexpr std::uint8_t kGreen = 2;
    static constexpr std::uint8_t kBlack = 4;

    void buildPrototypes(const adjacent<int>& dataReaders) {
        std::unordered_map<const std::vector<int>*, std::shared_ptr<const Prototype>> byList;
        prototypes_.reserve(frames_);
        for (const std::vector<int>* list : active_) {
            auto& prototype = byList[list];
            if (!prototype) prototype = makePrototype(*list, dataReaders, rigCount_);
            prototypes_.push_back(prototype);
        }
    }

    // Relies on the inter-frame nodes being ordered by data.
    void buildInterReaders() {
        interReaders_.assign(frames_, adjacent<int>{{}, {0}});
        for (std::size_t k = 0; k < nodes_.size(); ++k) {
            const auto& node = nodes_[k];
            const auto ranges = static_cast<std::size_t>(node.data) + 1;
            // All frames' offsets have one size; frame 0 stands for them.
            if (!interReaders_.empty() && interReaders_.front().offsets.size() < ranges) {
                for (auto& readers : interReaders_) {
                    readers.offsets.resize(ranges, static_cast<int>(readers.targets.size()));
                }
            }
            for (int frame : node.read_frames) {
                interReaders_[position(frame)].targets.push_back(static_cast<int>(k));
            }
        }
        for (auto& readers : interReaders_) {
            readers.offsets.resize(dataCount_ + 1, static_cast<int>(readers.targets.size()));
        }
    }

    std::size_t position(int frame) const { return static_cast<std::size_t>(frameIndex_(frame)); }

    Level emptyLevel() const {
        Level level;
        level.rig_nodes.resize(frames_);
        level.inter_frame_waves.emplace_back();
        return level;
    }

    bool releaseInter(int k) {
        return interCounters_[static_cast<std::size_t>(k)].fetch_sub(1, std::memory_order_relaxed) == 1;
    }

    // Frames are independent here; only the inter-frame counters are shared, so they are
    // released afterwards on this thread, in frame order.
    void levelZero(Level& level) {
        forEachFrame([&](std::size_t f) {
            auto& list = level.rig_nodes[f];
            auto& counters = rigCounters_[f];
            for (int r : *active_[f]) {
                if (counters[static_cast<std::size_t>(r)] == 0) list.push_back(r);
            }
            const auto& readers = prototypes_[f]->readers;
            for (int d : roots_[f]) {
                for (int r : readers[static_cast<std::size_t>(d)]) {
                    if (release(counters[static_cast<std::size_t>(r)])) list.push_back(r);
                }
            }
        });
        auto& group = level.inter_frame_waves.back();
        for (std::size_t f = 0; f < frames_; ++f) {
            for (int d : roots_[f]) {
                for (int k : interReaders_[f][static_cast<std::size_t>(d)]) {
                    if (releaseInter(k)) group.push_back(k);
                }
            }
        }
    }

    template <class Body>
    void forEachFrame(const Body& body) {
        if (frames_ == 0) return;
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, frames_),
                          [&](const tbb::blocked_range<std::size_t>& range) {
                              for (std::size_t f = range.begin(); f != range.end(); ++f) body(f);
                          });
    }

    // Runs the rig nodes of every frame of level, appending those they release; the
    // inter-frame nodes released meanwhile join the level's last group.
    void framePass(Level& level) {
        const std::size_t first = claimed_.load(std::memory_order_relaxed);
        forEachFrame([&](std::size_t f) { framePassOne(f, level.rig_nodes[f]); });
        const std::size_t end = claimed_.load(std::memory_order_relaxed);
        auto& group = level.inter_frame_waves.back();
        group.insert(group.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(first),
                     buffer_.begin() + static_cast<std::ptrdiff_t>(end));
    }

    void framePassOne(std::size_t f, std::vector<int>& work) {
        auto& counters = rigCounters_[f];
        const auto& readers = prototypes_[f]->readers;
        const auto& interReaders = interReaders_[f];
        for (std::size_t i = 0; i < work.size(); ++i) {
            for (int d : rigOutputs_[static_cast<std::size_t>(work[i])]) {
                for (int r : readers[static_cast<std::size_t>(d)]) {
                    if (release(counters[static_cast<std::size_t>(r)])) work.push_back(r);
                }
                for (int k : interReaders[static_cast<std::size_t>(d)]) {
                    if (releaseInter(k)) buffer_[claimed_.fetch_add(1, std::memory_order_relaxed)] = k;
                }
            }
        }
    }

    // Applies the writes of wave: rig nodes released go to next, inter-frame nodes released
    // form the returned wave.
    std::vector<int> afterWave(const std::vector<int>& wave, Level& next) {
        std::vector<int> following;
        for (int k : wave) {
            const auto& node = nodes_[static_cast<std::size_t>(k)];
            const auto d = static_cast<std::size_t>(node.data);
            for (int frame : node.write_frames) {
                const std::size_t f = position(frame);
                auto& counters = rigCounters_[f];
                for (int r : prototypes_[f]->readers[d]) {
                    if (release(counters[static_cast<std::size_t>(r)])) next.rig_nodes[f].push_back(r);
                }
                for (int reader : interReaders_[f][d]) {
                    if (releaseInter(reader)) following.push_back(reader);
                }
            }
        }
        return following;
    }

    std::uint8_t& colour(int f, int d) {
        return colours_[static_cast<std::size_t>(f) * dataCount_ + static_cast<std::size_t>(d)];
    }

    // Depth-first search from (f, d) with an explicit stack; a vertex is coloured green when
    // pushed and gray when entered, so a successor that is gray closes a cycle.
    not_a_dag::Cycle cycleFrom(int startFrame, int startData) {
        std::vector<std::size_t> touched;
        auto mark = [&](int f, int d, std::uint8_t value) {
            auto& c = colour(f, d);
            if (c == kWhite) touched.push_back(static_cast<std::size_t>(f) * dataCount_ + static_cast<std::size_t>(d));
            c = value;
        };
        // Every start begins with all vertices white.
        auto reset = [&] {
            for (std::size_t index : touched) colours_[index] = kWhite;
        };
        std::vector<Entry> stack;
        stack.emplace_back(startFrame, not_a_dag::Data_node{startData});
        mark(startFrame, startData, kGreen);
        while (true) {
            int f = 0;
            int d = 0;
            while (true) {
                if (stack.empty()) {
                    reset();
                    return {};
                }
                const Entry& top = stack.back();
                if (const auto* node = std::get_if<not_a_dag::Data_node>(&top.second)) {
                    auto& c = colour(top.first, node->data);
                    if (c == kGreen) {
                        c = kGray;
                        f = top.first;
                        d = node->data;
                        break;
                    }
                    c = kBlack;
                }
                stack.pop_back();
            }
            const auto data = static_cast<std::size_t>(d);
            // Pushed in reverse, so the first listed successor is entered first and the
            // inter-frame successors before the rig successors.
            const auto readers = prototypes_[static_cast<std::size_t>(f)]->readers[data];
            for (auto r = readers.rbegin(); r != readers.rend(); ++r) {
                stack.emplace_back(f, not_a_dag::Rig_edge{*r});
                const auto outputs = rigOutputs_[static_cast<std::size_t>(*r)];
                for (auto out = outputs.rbegin(); out != outputs.rend(); ++out) {
                    const auto c = colour(f, *out);
                    if (c == kGray) {
                        auto cycle = report(std::move(stack), Entry(f, not_a_dag::Data_node{*out}));
                        reset();
                        return cycle;
                    }
                    if (c == kWhite) {
                        stack.emplace_back(f, not_a_dag::Data_node{*out});
                        mark(f, *out, kGreen);
                    }
                }
            }
            const auto inter = interReaders_[static_cast<std::size_t>(f)][data];
            for (auto k = inter.rbegin(); k != inter.rend(); ++k) {
                const auto& node = nodes_[static_cast<std::size_t>(*k)];
                const auto [lowest, highest] = std::minmax_element(node.read_frames.begin(), node.read_frames.end());
                stack.emplace_back(f, not_a_dag::Inter_edge{*k, *lowest, *highest});
                for (auto x = node.write_frames.rbegin(); x != node.write_frames.rend(); ++x) {
                    const int f2 = frameIndex_(*x);
                    const auto c = colour(f2, d);
                    // A gray vertex reached through an inter-frame node closes a cycle as
                    // well: the report is as real as one closed by a rig node.
                    if (c == kGray) {
                        auto cycle = report(std::move(stack), Entry(f2, not_a_dag::Data_node{d}));
                        reset();
                        return cycle;
                    }
                    if (c == kWhite) {
                        stack.emplace_back(f2, not_a_dag::Data_node{d});
                        mark(f2, d, kGreen);
                    }
                }
            }
        }
    }

    // The path from the first entry equal to repeated up to the top, each path vertex
    // preceded by the edge it was pushed through, closed by repeated itself.
    not_a_dag::Cycle report(std::vector<Entry> stack, Entry repeated) {
        stack.push_back(std::move(repeated));
        const auto start = std::find(stack.begin(), stack.end(), stack.back());
        not_a_dag::Cycle cycle{*start};
        std::optional<std::size_t> edge;
        const auto last = stack.size() - 1;
        for (auto j = static_cast<std::size_t>(start - stack.begin()) + 1; j <= last; ++j) {
            const Entry& entry = stack[j];
            const auto* node = std::get_if<not_a_dag::Data_node>(&entry.second);
            if (node == nullptr) {
                edge = j;
                continue;
            }
            if (j != last && colour(entry.first, node->data) != kGray) continue;
            if (edge) cycle.push_back(stack[*edge]);
            cycle.push_back(entry);
            edge.reset();
        }
        return cycle;
    }

    const std::vector<std::vector<int>>& roots_;
    const std::vector<const std::vector<int>*>& active_;
    const std::vector<Inter_frame_node>& nodes_;
    const adjacent<int>& rigOutputs_;
    std::function<int(int)> frameIndex_;
    std::size_t frames_;
    std::size_t rigCount_;
    std::size_t dataCount_;

    std::vector<std::shared_ptr<const Prototype>> prototypes_;
    // Per frame position: data node → the inter-frame nodes of that data reading it there.
    std::vector<adjacent<int>> interReaders_;
    // Per frame position, the inputs each rig node still waits for.
    std::vector<std::vector<Counter>> rigCounters_;
    // Per inter-frame node, the read values it still waits for; shared by all frames.
    std::unique_ptr<std::atomic<Counter>[]> interCounters_;
    // Inter-frame nodes released during frame passes, in the order their slots were claimed.
    std::vector<int> buffer_;
    std::atomic<std::size_t> claimed_{0};
    std::vector<std::uint8_t> colours_;
};

}  // namespace

std::vector<Level> inter_graph_topological_sort(const std::vector<std::vector<int>>& roots,
                                                const std::vector<const std::vector<int>*>& active_rig_nodes,
                                                const std::vector<Inter_frame_node>& inter_frame_nodes,
                                                const adjacent<int>& rig_outputs, const adjacent<int>& data_readers,
                                                std::function<int(int)> frame_index, bool find_cycle) {
    VK_CHECK(roots.size() == active_rig_nodes.size(),
             "the sort takes one root list and one active rig node list per frame position");
    Sort sort(roots, active_rig_nodes, inter_frame_nodes, rig_outputs, data_readers, std::move(frame_index));
    auto levels = sort.run();
    if (sort.complete()) return levels;
    if (!find_cycle) throw not_a_dag();
    throw not_a_dag(sort.findCycle());
}

}  // namespace rig_engine
