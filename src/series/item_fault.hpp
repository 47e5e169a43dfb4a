#pragma once
// Where a series file could not be read: the line, the item as it stands and what was expected,
// found by reading the file's text again by the rules the readers apply to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

class DosFiles;
struct BasicError;

struct ItemFault {
  int64_t line = 0;
  std::string what;  // "\"NA\" is not a number; a .CSV file may hold missing values"
};

// The first fault in a series file of `header_lines` header lines: a header line that is missing
// or too long, an item too long to read, and from item `first_number` on (1-based) an item that
// is no number or lies beyond the single-precision range. Nothing when there is none.
std::optional<ItemFault> find_item_fault(std::string_view bytes, int header_lines, int64_t first_number);

// "B:CO2.DAT line 14: " + what.
std::string fault_detail(std::string_view path, const ItemFault& fault);

// Throws e again; an item error (13, 6, 62) of the ASCII file at dos_path comes with the file,
// the line and the item, found by reading the file again from its start. Items before
// first_number were passed over unread as numbers.
[[noreturn]] void rethrow_with_item(const DosFiles& files, const std::string& dos_path, int header_lines,
                                    const BasicError& e, int64_t first_number);

}  // namespace tv
