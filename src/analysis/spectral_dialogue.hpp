#pragma once
// The spectral settings dialogue: smoothing window, span and passes and, for cross spectra, the
// lead/lag of the first series; and the one-line description of those settings.
namespace tv {

class Console;
struct Settings;
struct AnalysisArrays;
struct SeriesStore;

// The window, span/passes and lead/lag screens inside the box of rows 9-15, over the points to
// be transformed (the spans allowed are theirs); true when the user abandoned the dialogue with
// End.
bool spectral_dialogue(Console& con, Settings& s, AnalysisArrays& a, const SeriesStore& store, int points);

// The settings line at row 15, column 4, with the cross spectra's lead/lag: texts in frame_attr,
// values in value_attr.
void window_description_line(Console& con, const Settings& s, int lead_lag, int frame_attr, int value_attr);

}  // namespace tv
