#include "analysis/spectral_analysis.hpp"

#include <optional>
#include <span>
#include <string>

#include "analysis/analysis_screen.hpp"
#include "kernels/fft.hpp"
#include "kernels/spectral_estimates.hpp"
#include "analysis/output_options.hpp"
#include "analysis/select_series.hpp"
#include "analysis/smooth_spectrum.hpp"
#include "analysis/spectral_dialogue.hpp"
#include "console/checked_math.hpp"
#include "console/keyboard.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {

constexpr char double_line = '\xCD';
constexpr int spectral_help_page = 7;
constexpr const char* coefficient_picture = "#########.#####";
constexpr const char* coherence_picture = "#########.####";
constexpr const char* phase_picture = "###.###";

std::string line_of(int n) { return std::string(static_cast<size_t>(n), double_line); }

// The sizes of one computation: N block points, M transform points, H = M / 2.
struct Sizes {
  int n, m, h;
};

// The settings dialogue, unless the chosen series hold none of the block: then its notice.
// Nothing when the computation is to follow; End in the dialogue goes to on_end.
std::optional<Entry> settings_or_notice(Program& p, Entry on_end) {
  const int points = points_to_analyse(p);
  if (const std::optional<Entry> away = no_points_notice_screen(p.con, p.analysis, p.store, points)) return away;
  if (spectral_dialogue(p.con, p.settings, p.analysis, p.store, points)) return on_end;
  return std::nullopt;
}

// The kind choice and the series; nothing when the computation is to follow, else where to go.
std::optional<Entry> choose_series(Program& p) {
  Console& con = p.con;
  AnalysisArrays& a = p.analysis;
  KeyState& keys = p.keys;
  if (p.store.file_count <= 1) {
    a.analysis_kind = AnalysisKind::auto_spectra;
    a.first_series = 1;
    // A second series left from another file set must not bring up the lead/lag screen.
    a.second_series = 0;
    end_to_return_prompt(con);
    return settings_or_notice(p, Entry::analysis_menu);
  }
  con.draw_box(9, 5, 15, 75, 2, 31, 16);
  con.print_at(9, 20, 30, " Select Auto- or Cross-Spectral Analysis ");
  draw_menu_item(con, 12, 20, "(A) Auto-Spectra", 31, 30);
  draw_menu_item(con, 12, 44, "(C) Cross-Spectra", 31, 30);
  help_key_prompt(con);
  end_to_return_prompt(con);
  for (bool chosen = false; !chosen;) {
    read_command_key(con, keys);
    if (keys.enter_pressed) {
      alert_tone(con);
      continue;
    }
    if (keys.extended_key) {
      if (keys.key_code == scan::end) return Entry::analysis_menu;
      continue;
    }
    switch (keys.key_text[0]) {
      case 'H':
        p.menu.help_page = spectral_help_page;
        help_screens(p.con, p.keys, p.menu.help_page, p.store.graph_requested, p.print_caption);
        return Entry::spectral_analysis;
      case 'A':
        a.analysis_kind = AnalysisKind::auto_spectra;
        a.second_series = 0;
        chosen = true;
        break;
      case 'C':
        a.analysis_kind = AnalysisKind::cross_spectra;
        chosen = true;
        break;
      default: alert_tone(con); break;
    }
  }
  if (a.analysis_kind == AnalysisKind::cross_spectra && p.store.file_count == 2) {
    a.first_series = 1;
    a.second_series = 2;
    end_to_return_prompt(con);
    return settings_or_notice(p, Entry::analysis_menu);
  }
  con.print_at(25, 1, 7, std::string(10, ' '));
  if (const std::optional<Entry> elsewhere = select_series(p)) return elsewhere;
  end_to_return_prompt(con);
  return settings_or_notice(p, Entry::spectral_analysis);
}

void show_series_name(Console& con, const SeriesStore& s, int f) { centre_text(con, 9, f + 9, s.file_names(f)); }

// "128 - Point Fast Fourier Transform, 0-Padded for 28 Points", centred on row 11.
void show_transform_heading(Console& con, const Sizes& z) {
  struct Piece {
    int attr;
    std::string text;
  };
  std::vector<Piece> pieces{{78, unsigned_text(static_cast<float>(z.m))}, {79, " - Point Fast Fourier Transform"}};
  if (z.n < z.m) {
    pieces.push_back({79, ", 0-Padded for"});
    pieces.push_back({78, number_text(static_cast<float>(z.m - z.n))});
    pieces.push_back({79, " Points"});
  }
  int length = 0;
  for (const Piece& piece : pieces) length += static_cast<int>(piece.text.size());
  int col = 40 - length / 2;
  for (const Piece& piece : pieces) {
    con.print_at(11, col, piece.attr, piece.text);
    col += static_cast<int>(piece.text.size());
  }
}

// Elements 1 .. N of the slot's transform input: the block of series f taken lag points later,
// a point shifted outside the block counting as 0; the rest stays 0 from the dimensioning.
void fill_transform_input(Program& p, int slot, int f, int lag, const Sizes& z) {
  // z.n points of the block, which the series holds (with cross spectra its partner may hold
  // more, which are not paired).
  const std::span<const float> block = sample_block(p.graph, p.store, f).first(static_cast<size_t>(z.n));
  for (int w = 1; w <= z.n; ++w) {
    const int source = w + lag;
    if (source >= 1 && source <= z.n) p.analysis.spectrum_real(slot, w) = block[static_cast<size_t>(source - 1)];
  }
}

// A waiting End stops the listing; otherwise the line stays readable for two ticks.
bool listing_pause(Console& con) {
  if (end_pressed(con)) return true;
  wait_ticks(con, 2);
  return false;
}

void show_index(Console& con, int k) { con.print_at(9, 10, 78, number_text(static_cast<float>(k)) + " "); }

void smooth_passes(Console& con, const Settings& s, Array2<float>& spectrum, int slot, int label, int h) {
  const int kind = usable_window_kind(s.window_kind);
  if (kind == raw_periodograms_window) return;
  const int span = usable_window_span(s.window_span), passes = usable_window_passes(s.window_passes);
  for (int pass = 1; pass <= passes; ++pass) smooth_spectrum(con, kind, span, h, slot, spectrum, label);
}

bool bmd_scaling(const Settings& s) { return usable_bmd_scaling(s.spectral_scaling); }

// Transforms, lists and smooths one slot; true when End stopped it.
bool spectrum_of_slot(Program& p, int slot, const Sizes& z, Listing listing) {
  Console& con = p.con;
  AnalysisArrays& a = p.analysis;
  const int f = slot == 1 ? a.first_series : a.second_series;

  con.draw_box(10, 2, 14, 79, 32, 79, 64);
  con.print_at(9, 4, 79, line_of(10));
  window_description_line(con, p.settings, a.lead_lag, 79, 78);
  con.print_at(9, 28, 79, line_of(30));
  show_series_name(con, p.store, f);
  show_transform_heading(con, z);
  con.print_at(13, 33, 207, "* Calculating *");
  con.delay(1);

  fill_transform_input(p, slot, f, slot == 1 ? a.lead_lag : 0, z);
  const size_t elements = static_cast<size_t>(z.m) + 1;
  const std::span<float> re(a.spectrum_real.row(slot), elements), im(a.spectrum_imag.row(slot), elements);
  if (fft(re, im, z.m, [&] { return end_pressed(con); })) return true;

  con.print_at(9, 31, 79, line_of(14));
  show_series_name(con, p.store, f);
  con.draw_box(10, 2, 14, 79, 32, 79, 64);
  con.print_at(9, 4, 79, " Index " + line_of(5));
  con.print_at(11, 11, 79, "Real           Imag           Power        Magnitude      Phase");

  for (int k = 0; k <= z.h; ++k) {
    const float ak = checked_single(re[static_cast<size_t>(k)]), bk = checked_single(im[static_cast<size_t>(k)]);
    const float power = periodogram_power(ak, bk, z.m / 2);
    a.raw_power(slot, k) = power;
    a.smoothed_power(slot, k) = power;
    a.spectrum_phase(slot, k) = spectral_phase(ak, bk);
  }
  a.smoothed_power(slot, 0) = a.smoothed_power(slot, 1);

  for (int k = 0; k <= z.h && listing == Listing::shown; ++k) {
    show_index(con, k);
    print_number_at(con, 13, 2, 78, 14, 4, coefficient_picture, number_text(re[static_cast<size_t>(k)]));
    print_number_at(con, 13, 17, 78, 14, 4, coefficient_picture, number_text(im[static_cast<size_t>(k)]));
    print_number_at(con, 13, 32, 78, 14, 4, coefficient_picture, number_text(a.raw_power(slot, k)));
    print_number_at(con, 13, 48, 78, 14, 4, coefficient_picture,
                    number_text(checked_sqrt(a.smoothed_power(slot, k))));
    print_number_at(con, 13, 67, 78, 14, 4, phase_picture, number_text(a.spectrum_phase(slot, k)));
    if (listing_pause(con)) return true;
  }
  con.delay(1);
  con.print_at(9, 4, 79, line_of(15));

  smooth_passes(con, p.settings, a.smoothed_power, slot, slot, z.h);
  if (bmd_scaling(p.settings))
    for (int k = 0; k <= z.h; ++k) a.smoothed_power(slot, k) *= 0.5f;
  return false;
}

// Co- and quadrature spectra, coherence and phase from the two slots' coefficients.
void compute_cross_quantities(Console& con, const Settings& s, AnalysisArrays& a, const Sizes& z) {
  const int top = z.h + 1;
  a.co_spectrum.dim(0, 0, 0, top);
  a.quad_spectrum.dim(0, 0, 0, top);
  for (Array1<float>* v : {&a.cross_phase, &a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence})
    v->dim(0, top);
  for (int k = 0; k <= z.h; ++k) {
    const CoQuad c = co_quad_spectra(a.spectrum_real(1, k), a.spectrum_imag(1, k), a.spectrum_real(2, k),
                                     a.spectrum_imag(2, k), z.h);
    a.co_spectrum(0, k) = c.co;
    a.quad_spectrum(0, k) = c.quad;
  }
  a.co_spectrum(0, 0) = a.co_spectrum(0, 1);
  for (int k = 0; k <= z.h; ++k) {
    a.raw_cross_amplitude(k) = cross_power(a.co_spectrum(0, k), a.quad_spectrum(0, k));
  }
  smooth_passes(con, s, a.co_spectrum, 0, co_spectrum_label, z.h);
  smooth_passes(con, s, a.quad_spectrum, 0, quad_spectrum_label, z.h);
  if (bmd_scaling(s))
    for (int k = 0; k <= z.h; ++k) a.co_spectrum(0, k) *= 0.5f, a.quad_spectrum(0, k) *= 0.5f;
  for (int k = 0; k <= z.h; ++k) {
    const float co = a.co_spectrum(0, k), quad = a.quad_spectrum(0, k);
    a.smoothed_cross_power(k) = cross_power(co, quad);
    a.root_coherence(k) = root_coherence(a.smoothed_cross_power(k), a.smoothed_power(1, k), a.smoothed_power(2, k));
    a.cross_phase(k) = spectral_phase(co, quad);
  }
}

// Lists the cross quantities; true when End stopped the listing.
bool list_cross_quantities(Console& con, const AnalysisArrays& a, const Sizes& z) {
  con.print_at(9, 28, 79, line_of(30));
  centre_text(con, 9, 14, "CROSS SPECTRA");
  con.draw_box(10, 2, 14, 79, 32, 79, 64);
  con.print_at(9, 4, 79, " Index " + line_of(5));
  con.print_at(11, 12, 79, "Co            Quad         CrossAmpl      \xFB Coher        Phase");
  for (int k = 0; k <= z.h; ++k) {
    show_index(con, k);
    print_number_at(con, 13, 2, 78, 14, 4, coefficient_picture, number_text(a.co_spectrum(0, k)));
    print_number_at(con, 13, 17, 78, 14, 4, coefficient_picture, number_text(a.quad_spectrum(0, k)));
    print_number_at(con, 13, 32, 78, 14, 4, coefficient_picture, number_text(a.raw_cross_amplitude(k)));
    print_number_at(con, 13, 47, 78, 14, 4, coherence_picture, number_text(a.root_coherence(k)));
    print_number_at(con, 13, 67, 78, 14, 4, phase_picture, number_text(a.cross_phase(k)));
    if (listing_pause(con)) return true;
  }
  return false;
}

}  // namespace

bool spectra_into(Program& p, Listing listing) {
  Console& con = p.con;
  AnalysisArrays& a = p.analysis;
  con.show_cursor(false);
  end_to_terminate_prompt(con);
  const int n = points_to_analyse(p);
  a.analysed_points = n;
  const int m = fft_size(n);
  const Sizes z{n, m, m / 2};
  a.fft_size = m;  // the tables, graphs and files read M from here
  const int slots = kind_row(a.analysis_kind).series;
  a.spectrum_real.dim(0, slots, 0, m);
  a.spectrum_imag.dim(0, slots, 0, m);
  a.raw_power.dim(0, slots, 0, z.h + 1);
  a.smoothed_power.dim(0, slots, 0, z.h + 1);
  a.spectrum_phase.dim(0, slots, 0, z.h + 1);
  con.draw_box(9, 1, 15, 80, 2, 79, 64);
  for (int slot = 1; slot <= slots; ++slot)
    if (spectrum_of_slot(p, slot, z, listing)) return false;
  if (slots == 1) {
    a.auto_spectra_done = true;
    return true;
  }
  compute_cross_quantities(con, p.settings, a, z);
  if (listing == Listing::shown) {
    if (list_cross_quantities(con, a, z)) return false;
    con.delay(1);
  }
  a.cross_spectra_done = true;
  return true;
}

namespace {

Entry compute_spectra(Program& p) {
  if (!spectra_into(p, Listing::shown)) return Entry::spectral_analysis;
  return output_options(p);
}

}  // namespace

Entry spectral_analysis(Program& p) {
  p.errors.error_handler_in_force = Handler::analysis;
  p.errors.graph_or_analysis = ErrorOrigin::analysis;
  analysis_frame(p.con, p.settings, p.graph, p.store, 27, " TRACEVUE Spectral Analysis ");
  if (p.analysis.auto_spectra_done || p.analysis.cross_spectra_done) {
    p.con.show_cursor(false);
    return output_options(p);
  }
  if (const std::optional<Entry> elsewhere = choose_series(p)) return *elsewhere;
  return compute_spectra(p);
}

}  // namespace tv
