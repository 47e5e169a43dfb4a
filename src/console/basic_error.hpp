#pragma once
#include <exception>
#include <string>

namespace tv {

// A trapped run-time error carrying the program's error number.
struct BasicError : std::exception {
  int number;
  explicit BasicError(int n) : number(n), text_("error " + std::to_string(n)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// The error numbers that occur.
namespace err {
inline constexpr int illegal_function_call = 5, overflow = 6, out_of_memory = 7, division_by_zero = 11,
                     type_mismatch = 13,  // a number item that holds no number
                     invalid_drive = 15,  // a free-space query for a drive DOS has no number for
                     device_fault = 25, out_of_paper = 27,
                     internal_error = 51,  // a programming error that reached the trampoline
                     bad_file_number = 52, file_not_found = 53, file_already_open = 55, device_io = 57,
                     disk_full = 61, input_past_end = 62, bad_file_name = 64, too_many_files = 67,
                     device_unavailable = 68, permission_denied = 70, disk_not_ready = 71,
                     disk_media = 72, path_file_access = 75, path_not_found = 76;
}

}  // namespace tv
