#pragma once
// DOS-style files: drive letters mapped to host directories, "\" paths, names resolved whatever
// their case, channels, sequential items and lines, fixed-length records. Every failure throws
// BasicError with the program's error number; host errors are mapped in one place. The host's
// files are reached through a FileSystem: the real one, or one in memory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.hpp"
#include "console/print_items.hpp"

namespace tv {

// Output over an existing file, and replace always, write a temporary file in the same
// directory that takes the file's place only when it is closed whole: until then, and after any
// failure, the old file stays as it was (or, for replace, no file appears).
enum class FileMode { input, output, append, random, replace };

struct FreeSpace {
  int64_t bytes = 0;
  int error = 0;  // 0 success, 15 invalid drive, other: the disk error
};

class DosFiles {
 public:
  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // Drive letters A-F; a letter not mapped uses the start directory. Names without a drive
  // ("TRACEVUE.PAR") are in the start directory.
  void set_start_directory(const std::filesystem::path& dir);
  // Closes every channel (quietly) and works on fs from then on.
  void use_file_system(std::shared_ptr<FileSystem> fs);
  FileSystem& file_system() const { return *fs_; }
  void map_drive(char letter, const std::filesystem::path& dir);
  // The host path of a DOS name: drive mapped, "\" to "/", each existing component matched
  // whatever its case, or by the short name the directory listing shows for it (SUNSPO~1.DAT);
  // a new last component keeps the name as given. 64 for a malformed name.
  std::filesystem::path host_path(std::string_view dos_name) const;

  void open(std::string_view name, FileMode mode, int channel, int record_length = 128);
  void close(int channel);
  void close_all();
  // Closes without a word, after a failure: a file being replaced keeps its old contents and
  // the temporary goes; other channels are closed as close does.
  void discard(int channel);
  void discard_all();
  bool is_open(int channel) const;

  // Sequential input. Items are separated by commas or line ends (CR LF, LF; a Ctrl-Z ends the
  // data); leading blanks are skipped. 62 when reading past the end. A UTF-8 byte-order mark at
  // the start of a file is not data. An item or a line longer than 255 characters is 13 as soon
  // as its 256th character is read, so a file without line ends is never read to its end.
  std::string read_item(int channel);
  // The item by the number text rule; 13 when it is not a number, 6 when out of range.
  float read_number_item(int channel);
  // Passes over up to `count` number items (as read_number_item splits them, without reading
  // them as numbers); the count passed over, less than `count` when the data end first.
  int64_t skip_number_items(int channel, int64_t count);
  std::string read_line(int channel);   // the rest of the current line without its line end
  bool at_end(int channel);

  // Sequential output: print_text into a file, lines ended by CR LF.
  void write_items(int channel, std::initializer_list<Item> items, End end = End::newline);
  void write_using(int channel, std::string_view picture, std::initializer_list<double> values,
                   End end = End::newline);
  TextSink& sink(int channel);
  // Sends what an output channel holds to the disk now, so a failure is known where it happens.
  void flush(int channel);

  // Random files: records of the channel's record length, numbered from 1 (32-bit).
  // False when record n does not lie wholly inside the file.
  bool read_record(int channel, int32_t record_number, std::string& bytes);
  // The same without a copy: empty when there is no such record; valid until the channel's next
  // call.
  std::string_view record_bytes(int channel, int32_t record_number);
  // Up to count records from first_record on, in one read: the bytes of as many whole records as
  // the file holds there (none for a first record below 1); valid until the channel's next call.
  std::string_view record_run(int channel, int32_t first_record, int32_t count);
  int32_t record_count(int channel);

  // Ordinary files (no directories, no hidden files) matching "D:\DIR\AB*.*", in the order the
  // file system gives them: a name that is a DOS name as it is on the host, any other (too long,
  // odd characters, a case twin) by its short alias in upper case. Each opens its own file.
  std::vector<std::string> find_files(std::string_view pattern) const;
  void delete_file(std::string_view name);
  // Renames a file, replacing `to` when it is a file.
  void rename_file(std::string_view from, std::string_view to);
  bool file_exists(std::string_view name) const;
  bool directory_exists(std::string_view name) const;
  FreeSpace free_disk_space(int drive) const;  // 0 current, 1 = A, 2 = B ...

  struct Channel;

 private:
  std::shared_ptr<FileSystem> fs_;
  std::filesystem::path start_dir_;
  std::map<char, std::filesystem::path> drives_;
  std::map<int, std::unique_ptr<Channel>> channels_;
  Channel& channel(int n);
  static float to_single(double v);  // 6 when out of single range
};

// The one place where host failures become the program's error numbers.
int error_number_for_errno(int host_errno, bool writing);

}  // namespace tv
