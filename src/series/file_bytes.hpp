#pragma once
// A whole input file as bytes, for the readers that need all of it (tables, and the search for
// the item a series file failed on).
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class DosFiles;

// The bytes of a DOS-named file, at most `limit` of them; BasicError as opening or reading it
// through a channel would give.
std::string file_bytes(const DosFiles& files, std::string_view dos_name, int64_t limit = INT64_MAX);

}  // namespace tv
