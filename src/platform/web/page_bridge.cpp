/*
 * Passes the tv::page functions on to the page's JavaScript, each through a small function whose
 * body is JavaScript. Arguments cross as plain numbers, so text and pixels go as addresses in the
 * program's memory.
 */
#include "platform/web/page_bridge.hpp"

#include <emscripten.h>

// The page object (Module.tvPage) is set up by web/page.js before main runs.

EM_JS(double, tv_page_now, (), { return performance.now(); });

// The await suspends the C++ caller until the page's promise settles.
EM_ASYNC_JS(void, tv_page_wait, (double ms), { await Module.tvPage.waitForEvent(ms); });

EM_ASYNC_JS(void, tv_page_yield, (), { await Module.tvPage.yieldToPage(); });

// One int carries both sizes: 800 x 600 returns 52429400, which canvas_size() splits by division
// and remainder. The height must stay below 65536 and the width below 32768.
EM_JS(int, tv_page_canvas_size, (), {
  var s = Module.tvPage.canvasSize();
  return s[0] * 65536 + s[1];
});

EM_JS(void, tv_page_present, (const uint8_t* rgba, int w, int h, int first, int end), {
  Module.tvPage.present(rgba, w, h, first, end);
});

EM_JS(void, tv_page_tone, (double hz), { Module.tvPage.tone(hz); });

EM_JS(void, tv_page_settled, (double keys, double generation), { Module.tvPage.settled(keys, generation); });

// UTF8ToString copies up to the first zero byte, so the C++ string need only live for the call.
EM_JS(void, tv_page_message, (const char* text, int error), { Module.tvPage.message(UTF8ToString(text), !!error); });

EM_JS(double, tv_page_free_bytes, (), { return Module.tvPage.freeBytes(); });

EM_JS(void, tv_page_ended, (int status), { Module.tvPage.ended(status); });

namespace tv::page {

double now_ms() { return tv_page_now(); }
void wait_for_page(double ms) { tv_page_wait(ms); }
void yield_to_page() { tv_page_yield(); }
void canvas_size(int& w, int& h) {
  const int s = tv_page_canvas_size();
  w = s / 65536;
  h = s % 65536;
}
void present(const uint8_t* rgba, int w, int h, int first, int end) { tv_page_present(rgba, w, h, first, end); }
void tone(double hz) { tv_page_tone(hz); }
void settled(double keys_typed, double generation) { tv_page_settled(keys_typed, generation); }
void message(const std::string& text, bool error) { tv_page_message(text.c_str(), error ? 1 : 0); }
double free_bytes() { return tv_page_free_bytes(); }
void ended(int status) { tv_page_ended(status); }

}  // namespace tv::page
