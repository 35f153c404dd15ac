#pragma once

namespace domain::scene::interpolation {
struct Cell;
}
