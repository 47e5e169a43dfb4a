#pragma once
// The program in a browser tab: the page's options, the drive in the browser's storage, the
// web host, and what the page's buttons ask of the wasm.
#include <functional>

namespace tv {

class Console;

// Runs the program over the web host until it ends. argv holds the page's options (from its
// address): the host options, and --virtual-time for comparisons with the headless host.
int run_web_page(int argc, char** argv, const std::function<void(Console&)>& run_program);

}  // namespace tv
