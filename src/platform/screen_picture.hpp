#pragma once
// Pictures of the graphics screen for a paper: its pixels sharp-scaled (palette indices, so the
// display mode's palette is the picture's) and an SVG drawn from the same drawing calls.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tv {

class GraphicsScreen;

inline constexpr int picture_scale = 2;
// The picture key's files are NAME-001.png and NAME-001.svg, numbered on.
inline constexpr const char* picture_name = "TRACEVUE";

// The screen's palette indices scaled by picture_scale on each axis (width and height set).
std::vector<uint8_t> picture_indices(const GraphicsScreen& screen, int& width, int& height);

// "NAME-001", or the first number after it for which taken(base) is false, three digits at least.
std::string numbered_picture_base(const std::string& name, const std::function<bool(const std::string&)>& taken);

// Whether dir holds NAME.png or NAME.svg already.
bool picture_exists(const std::filesystem::path& dir, const std::string& base);

}  // namespace tv
