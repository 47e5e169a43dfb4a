#include "series/file_bytes.hpp"

#include <memory>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"

namespace tv {

std::string file_bytes(const DosFiles& files, std::string_view dos_name, int64_t limit) {
  std::unique_ptr<HostFile> file;
  FileSystem& fs = files.file_system();
  if (const int e = fs.open(files.host_path(dos_name), OpenFor::reading, file)) throw BasicError(error_number_for_errno(e, false));
  std::string bytes;
  int64_t size = 0;
  if (file->size(size) == 0 && size > 0) bytes.reserve(static_cast<size_t>(std::min(size, limit)));
  constexpr size_t chunk = size_t{1} << 20;
  for (;;) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(chunk), limit - static_cast<int64_t>(bytes.size())));
    if (want == 0) break;
    const size_t had = bytes.size();
    bytes.resize(had + want);
    size_t got = 0;
    if (const int e = file->read(bytes.data() + had, want, got)) throw BasicError(error_number_for_errno(e, false));
    bytes.resize(had + got);
    if (got == 0) break;
  }
  file->close();
  return bytes;
}

}  // namespace tv
