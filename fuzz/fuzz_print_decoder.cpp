// Any bytes as what a printer receives: the preview's decoder turns them into pages without
// reading or writing outside them, and every page it gives is a whole sheet of dots.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/print_decoder.hpp"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool text : {true, false}) {
    tv::PrintDecodeOptions options;
    options.text = text;
    for (const tv::PrintedPage& page : tv::decode_print(bytes, options)) {
      check(page.width > 0 && page.height > 0);
      check(page.dots.size() == static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
      check(page.dots_per_inch_x > 0 && page.dots_per_inch_y > 0);
      bool any = false;
      for (const uint8_t d : page.dots) {
        check(d <= 1);
        any = any || d != 0;
      }
      check(any);  // a page with nothing on it is not counted
    }
  }
  return 0;
}
