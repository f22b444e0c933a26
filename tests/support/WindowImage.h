#pragma once

#include "core/math/Color.h"

#include <vector>

struct SDL_Window;

namespace Zorvik::Test {

/// Has the X server keep all of the window's picture from now on, even where other windows cover it.
void keepWindowImage(SDL_Window* window);

/// What the X server has of the window, row by row from the top.
[[nodiscard]] std::vector<Color> readWindowImage(SDL_Window* window, uint32_t width, uint32_t height);

} // namespace Zorvik::Test
