#pragma once
// The spectral settings dialogue: smoothing window, span and passes and, for cross spectra, the
// lead/lag of the first series; and the one-line description of those settings.
namespace tv {

struct Program;

// The window, span/passes and lead/lag screens inside the box of rows 9-15; true when the user
// abandoned the dialogue with End.
bool spectral_dialogue(Program& p);

// The settings line at row 15, column 4: texts in frame_attr, values in value_attr.
void window_description_line(Program& p, int frame_attr, int value_attr);

}  // namespace tv
