#pragma once
// The topographic (moment) analysis of one series' sample block.
#include "analysis/analysis_screen.hpp"
#include "kernels/moments.hpp"
#include "program/entries.hpp"

namespace tv {

struct Program;

// Asks the number of moments, the domain and the pivot, computes and lists the moments into
// result_vector(1 .. moment_count), then the options screen; End while computing or listing
// goes back to the Analysis Menu.
Entry moment_analysis(Program& p);

// The dialogue's answers: the number of moments (1 .. 512), the domain, and the pivot by its
// key (X the mean or time centroid, M the midrange, V the value supplied).
struct MomentChoice {
  int count = 20;
  MomentDomain domain = MomentDomain::amplitude;
  char pivot_key = 'X';
  double supplied = 0;
};

// The moments of first_series' block for the choice into result_vector, moments_done set;
// false when End stopped them. Quiet leaves out the listing.
bool moments_into(Program& p, const MomentChoice& choice, Listing listing);

}  // namespace tv
