#pragma once
// A picture of the graphics screen as SVG, drawn again from the calls that drew it (lines, points,
// text as text), so that it scales cleanly where a picture of pixels would not.
#include <string>

namespace tv {

class GraphicsScreen;

// The whole screen in its current colours; `scale` screen pixels to a picture unit on each axis
// (the picture's width and height, its coordinates staying the screen's).
std::string svg_picture(const GraphicsScreen& screen, int scale);

}  // namespace tv
