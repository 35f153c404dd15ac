#pragma once

#include <algorithm>

#include <boost/container/small_vector.hpp>

namespace domain::scene::interpolation {

// The relax-index points one constraint ties together, each once, in insertion order.
class Constraint_dependencies {
public:
    void add(int point) {
        if (std::find(points_.begin(), points_.end(), point) == points_.end()) points_.push_back(point);
    }
    const boost::container::small_vector<int, 12>& points() const { return points_; }

private:
    boost::container::small_vector<int, 12> points_;
};

}  // namespace domain::scene::interpolation
