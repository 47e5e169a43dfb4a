#pragma once
// The 16-character credit the main menu shows on row 1 and every printed page and results file
// carries on its first line.
namespace tv {

inline constexpr const char* credit_text = "TRACEVUE Project";

}  // namespace tv
