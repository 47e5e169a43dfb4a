// The file layer over a file system in memory with a disk's faults switched on: each failure
// is the program's error number, and what was on the disk before stays there.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"
#include "support/error_of.hpp"

namespace tv {
namespace {

using test::error_of;

// Each test gets a new disk and a file layer over it, with drive B: set to /b. The tests act
// through files with DOS names and check through disk with host paths, so a wrong answer from the
// file layer cannot hide what is really stored.
struct FileFaults : ::testing::Test {
  // Shared with the file layer, so that a test can switch faults on while files is using the disk.
  std::shared_ptr<MemoryFileSystem> disk = std::make_shared<MemoryFileSystem>();
  DosFiles files;

  FileFaults() {
    disk->make_directory("/b");
    files.use_file_system(disk);
    files.set_start_directory("/start");
    disk->make_directory("/start");
    files.map_drive('B', "/b");
  }
  // The names in a directory of the disk.
  std::vector<std::string> names_in(const char* dir) {
    std::vector<DirectoryEntry> entries;
    disk->list(dir, entries);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
  }
  // Writes the text to name as the results writers do; 0 or the error number.
  int write_text(const char* name, const std::string& text) {
    // Opening, writing and closing all run inside error_of, so a failure that shows only at close
    // is counted as well.
    return error_of([&] {
      files.open(name, FileMode::output, 1);
      files.write_items(1, {std::string_view(text)});
      files.close(1);
    });
  }
};

TEST_F(FileFaults, ADiskThatFillsIsErrorSixtyOneAndKeepsWhatFitted) {
  // Ten of the twenty characters fit. This is a new file in output mode, so the part that was
  // written stays on the disk.
  disk->fill_after(10);
  EXPECT_EQ(write_text("B:OUT.DAT", std::string(20, 'x')), err::disk_full);
  EXPECT_EQ(disk->read_file("/b/OUT.DAT"), std::string(10, 'x'));
  EXPECT_FALSE(files.is_open(1));
  EXPECT_EQ(files.free_disk_space(2).bytes, 0);
}

TEST_F(FileFaults, AWriteProtectedDiskRefusesEveryChangeWithSeventy) {
  disk->write_file("/b/OLD.DAT", "1\r\n");
  disk->set_read_only(true);
  EXPECT_EQ(write_text("B:NEW.DAT", "x"), err::permission_denied);
  EXPECT_EQ(error_of([&] { files.open("B:OLD.DAT", FileMode::append, 1); }), err::permission_denied);
  EXPECT_EQ(error_of([&] { files.delete_file("B:OLD.DAT"); }), err::permission_denied);
  EXPECT_EQ(error_of([&] { files.rename_file("B:OLD.DAT", "B:NEW.DAT"); }), err::permission_denied);
  EXPECT_EQ(disk->read_file("/b/OLD.DAT"), "1\r\n");
  // read_file gives an empty result for a missing file, so this shows that neither the refused
  // write nor the refused rename made one.
  EXPECT_FALSE(disk->read_file("/b/NEW.DAT"));
  // Reading goes on as before.
  files.open("B:OLD.DAT", FileMode::input, 1);
  EXPECT_EQ(files.read_number_item(1), 1.0f);
}

TEST_F(FileFaults, AFileGoneBetweenListingAndOpeningIsFileNotFound) {
  disk->write_file("/b/GONE.DAT", "1\r\n");
  // The file is still listed and disappears only when it is opened, so the listing must succeed
  // and the open must fail.
  disk->vanish_on_open("/b/GONE.DAT");
  EXPECT_EQ(files.find_files("B:*.*"), std::vector<std::string>{"GONE.DAT"});
  EXPECT_EQ(error_of([&] { files.open("B:gone.dat", FileMode::input, 1); }), err::file_not_found);
  EXPECT_FALSE(files.is_open(1));
}

TEST_F(FileFaults, AWriteThatFailsAtCloseIsReported) {
  // EIO from the disk becomes the device error, whereas ENOSPC at the same point counts as a full
  // disk in the table of replacement cases further down.
  disk->fail_close(EIO);
  EXPECT_EQ(write_text("B:OUT.DAT", "x"), err::device_io);
  EXPECT_FALSE(files.is_open(1));
  // Closing a file only read loses nothing, so it does not fail.
  disk->write_file("/b/IN.DAT", "1\r\n");
  files.open("B:IN.DAT", FileMode::input, 2);
  EXPECT_EQ(error_of([&] { files.close(2); }), 0);
}

TEST_F(FileFaults, RenamingReplacesAFileButNotADirectory) {
  disk->write_file("/b/A.TMP", "new");
  disk->write_file("/b/A.DAT", "old");
  // DOS names ignore case, so a.tmp finds A.TMP.
  files.rename_file("B:a.tmp", "B:A.DAT");
  EXPECT_EQ(disk->read_file("/b/A.DAT"), "new");
  EXPECT_FALSE(disk->read_file("/b/A.TMP"));
  disk->make_directory("/b/D.DAT");
  disk->write_file("/b/B.TMP", "x");
  // The three failures have different numbers: a directory as the target, a missing source file,
  // and a missing directory in the source path.
  EXPECT_EQ(error_of([&] { files.rename_file("B:B.TMP", "B:D.DAT"); }), err::path_file_access);
  EXPECT_EQ(error_of([&] { files.rename_file("B:NONE.TMP", "B:E.DAT"); }), err::file_not_found);
  EXPECT_EQ(error_of([&] { files.rename_file("B:NODIR\\X", "B:E.DAT"); }), err::path_not_found);
  EXPECT_TRUE(files.directory_exists("B:d.dat"));
  // B.TMP exists, but as a file, so it does not count as a directory.
  EXPECT_FALSE(files.directory_exists("B:B.TMP"));
}

TEST_F(FileFaults, AReplacementThatFailsAnywhereKeepsTheOldFileAndLeavesNoTemporary) {
  // fault is set before the file is opened, end runs between the write and the close, and number
  // is the one error expected from the two together, or 0 when the writer gives up on purpose.
  const struct {
    const char* what;
    FileMode mode;
    bool old_file;
    std::function<void(MemoryFileSystem&)> fault;
    std::function<void(DosFiles&)> end;  // after the write
    int number;
  } cases[] = {
      {"a full disk, written out before the close", FileMode::output, true,
       [](MemoryFileSystem& d) { d.fill_after(5); }, [](DosFiles& f) { f.flush(1); }, err::disk_full},
      {"a full disk at close", FileMode::output, true, [](MemoryFileSystem& d) { d.fill_after(5); },
       [](DosFiles&) {}, err::disk_full},
      {"a close that fails", FileMode::output, true, [](MemoryFileSystem& d) { d.fail_close(ENOSPC); },
       [](DosFiles&) {}, err::disk_full},
      {"the writer gives up", FileMode::output, true, [](MemoryFileSystem&) {},
       [](DosFiles& f) { f.discard(1); }, 0},
      {"every channel given up", FileMode::output, true, [](MemoryFileSystem&) {},
       [](DosFiles& f) { f.discard_all(); }, 0},
      {"a new file, replace mode", FileMode::replace, false, [](MemoryFileSystem& d) { d.fill_after(5); },
       [](DosFiles&) {}, err::disk_full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an emptied disk with /b made again, so files from the case before
    // cannot upset the check of the names.
    disk->clear();
    disk->make_directory("/b");
    if (c.old_file) {
      disk->write_file("/b/OLD.DAT", "old\r\n");
      // A mode chosen for the old file, so that a replacement which put a new file in its place
      // would show by a changed mode.
      disk->set_mode("/b/OLD.DAT", 0600);
    }
    // The fault goes on only after the old file is stored, so it strikes the replacement and not
    // the preparation.
    c.fault(*disk);
    files.open("B:OLD.DAT", c.mode, 1);
    // Twenty characters are more than the five that fit in the cases with a full disk.
    files.write_items(1, {std::string_view(std::string(20, 'x'))});
    const int number = error_of([&] { c.end(files); });
    // close runs in every case, even after a failed flush or a discard, and must then give 0.
    const int at_close = error_of([&] { files.close(1); });
    EXPECT_EQ(number ? number : at_close, c.number);
    if (number) {
      EXPECT_EQ(at_close, 0);  // reported once
    }
    EXPECT_FALSE(files.is_open(1));
    if (c.old_file) {
      EXPECT_EQ(disk->read_file("/b/OLD.DAT"), "old\r\n");
      EXPECT_EQ(disk->mode("/b/OLD.DAT"), 0600u);
      // The exact list of names also proves that no temporary file was left beside the old one.
      EXPECT_EQ(names_in("/b"), std::vector<std::string>{"OLD.DAT"});
    } else {
      // A new file in replace mode leaves nothing at all when it fails, unlike output mode, which
      // keeps the part that fitted.
      EXPECT_EQ(names_in("/b"), std::vector<std::string>{});
    }
  }
}

TEST_F(FileFaults, AReadOnlyFileIsPathFileAccessAndAWriteProtectedDiskStaysSeventy) {
  disk->write_file("/b/RO.DAT", "kept\r\n");
  disk->set_mode("/b/RO.DAT", 0444);
  // With only the file read-only, each of the three writing modes fails with the file's own error.
  for (const FileMode mode : {FileMode::output, FileMode::replace, FileMode::append})
    EXPECT_EQ(error_of([&] { files.open("B:RO.DAT", mode, 1); }), err::path_file_access);
  disk->set_read_only(true);
  // When both the disk and the file refuse writing, the disk's error is the one reported.
  EXPECT_EQ(error_of([&] { files.open("B:RO.DAT", FileMode::output, 1); }), err::permission_denied);
  EXPECT_EQ(disk->read_file("/b/RO.DAT"), "kept\r\n");
  EXPECT_EQ(disk->mode("/b/RO.DAT"), 0444u);
  EXPECT_EQ(names_in("/b"), std::vector<std::string>{"RO.DAT"});
}

}  // namespace
}  // namespace tv
