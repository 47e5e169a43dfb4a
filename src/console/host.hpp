#pragma once
// The one narrow interface between the virtual PC (console/) and a real device.
// Every call has a do-nothing default, so a NullHost always exists.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class Console;

struct HostTime {
  int year = 1988, month = 5, day = 1;
  double seconds = 0;  // since local midnight
};

// Ends a run from inside a host call (script used up, window closed, timeout).
// Deliberately not a std::exception: no screen may catch it.
struct HostExit {
  int status = 0;
};

// A printer's answer to bytes sent to it: taken, or the fault it signals.
enum class PrinterResult { printed, device_fault, out_of_paper };

class Host {
 public:
  virtual ~Host() = default;

  virtual HostTime now();

  // The program waits for the user: deliver keys into con.keyboard() and return once a key is
  // waiting or max_ticks ticks have passed (0 = until a key arrives).
  virtual void wait(Console& con, uint32_t max_ticks);
  // The program waits for the user and shows nothing that changes before `until` (absolute
  // seconds of now(), as absolute_seconds counts them; the menu clock's next second): return once
  // a key is waiting or that time has come. A host may sleep all the way; by default wait() a
  // tick at a time.
  virtual void wait_until(Console& con, double until);
  // The program polls while it works: deliver what has arrived, never block.
  virtual void poll(Console&) {}
  // The program discarded waiting keys.
  virtual void flushed(Console&) {}
  // Time passes while the program waits on the tick counter (delays, tones).
  virtual void sleep(Console& con, double ticks);

  // Speaker: a square wave of hz, or 0 for off.
  virtual void speaker(Console&, double /*hz*/) {}

  virtual bool printer_ready() { return false; }
  // Sends bytes to the printer; what became of them, as a printer reports it. Without a printer
  // nothing can take them.
  virtual PrinterResult printer_write(std::string_view) { return PrinterResult::device_fault; }

  virtual std::array<uint8_t, 3> read_markers() { return marker_bytes_; }
  virtual void write_markers(const std::array<uint8_t, 3>& m) { marker_bytes_ = m; }

  virtual int adapter_code() { return 144; }

  // The program showed an error report: its number, the message it showed and the line that
  // names the file, line and item (empty when the error came from no item of a file).
  virtual void error_shown(int /*number*/, std::string_view /*message*/, std::string_view /*detail*/ = {}) {}

 protected:
  std::array<uint8_t, 3> marker_bytes_{};
};

class NullHost : public Host {};

}  // namespace tv
