#pragma once
// The page's side of the web host: the JavaScript the wasm calls (web/page.js defines what these
// reach). Every call returns at once except wait_for_page and yield_to_page, which suspend the
// program through Asyncify and let the page run its events.
#include <cstdint>
#include <string>

namespace tv::page {

// Milliseconds on the page's monotonic clock.
double now_ms();
// Sleeps until a key, a resize or a file change wakes the program, or ms pass (ms < 0: no limit).
void wait_for_page(double ms);
// Lets the page run its pending events and paint, and returns as soon as it has.
void yield_to_page();

// The canvas's size in device pixels.
void canvas_size(int& w, int& h);
// Shows rows first .. end - 1 of w x h RGBA pixels in the canvas.
void present(const uint8_t* rgba, int w, int h, int first, int end);
// The speaker's square wave, 0 for silence.
void tone(double hz);
// The program waits for a key with every key typed so far taken (for tests and measurements).
void settled(double keys_typed, double generation);
// A line for the page's message area; error lines stand out.
void message(const std::string& text, bool error);
// The free space of the browser's storage as it last estimated it; < 0 when it gave none.
double free_bytes();
// The program has ended itself.
void ended(int status);

}  // namespace tv::page
