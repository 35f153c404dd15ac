#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include <boost/hana/type.hpp>

#include "domain/scene/layers/indices_container.h"

namespace domain::scene::layers {
class Selector;
}

// The second stage of frame picking: frames chosen among a filter's candidates F, around the
// current frame a or by the frame selection. Each sampler owns its F.
namespace domain::scene::frames::samplers {

using layers::index::FramesIndices;
using Frame = std::uint64_t;

// Nothing.
class Empty {
public:
    explicit Empty(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()() const { return {}; }

private:
    FramesIndices frames_;
};

// The n frames of F just before a. A lying beyond F's last frame + 1 uses up one of n per
// frame of distance; gaps inside F do not.
class Previous {
public:
    explicit Previous(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()(Frame a, std::uint64_t n) const;

private:
    FramesIndices frames_;
};

// The first n frames of F strictly after a.
class Next {
public:
    explicit Next(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()(Frame a, std::uint64_t n) const;

private:
    FramesIndices frames_;
};

// Previous's frames before a (a limited to F's last frame + 1), a itself when in F, and the
// first `after` frames of F after it.
class Neighbours {
public:
    explicit Neighbours(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()(Frame a, std::uint64_t before, std::uint64_t after) const;

private:
    FramesIndices frames_;
};

// The frames of F selected in any item of the layer selection.
class Selected {
public:
    explicit Selected(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()(const layers::Selector& selection) const;

private:
    FramesIndices frames_;
};

// a when F holds it, else nothing.
class Single {
public:
    explicit Single(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()(Frame a) const;

private:
    FramesIndices frames_;
};

// F itself: a copy from a lasting sampler, the set itself from a temporary.
class All {
public:
    explicit All(FramesIndices frames) : frames_(std::move(frames)) {}
    FramesIndices operator()() const& { return frames_; }
    FramesIndices operator()() && { return std::move(frames_); }

private:
    FramesIndices frames_;
};

// The sampler chosen at run time; the alternatives' order is part of the interface.
using Variant = std::variant<boost::hana::type<Empty>, boost::hana::type<Previous>, boost::hana::type<Next>,
                             boost::hana::type<Neighbours>, boost::hana::type<Selected>, boost::hana::type<Single>,
                             boost::hana::type<All>>;

}  // namespace domain::scene::frames::samplers
