#pragma once
// The user's copy of the sample series: made once in the user's data directory, then the
// directory the program runs in, so saved settings and results never change the samples.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/host_options.hpp"

namespace tv {

// The samples installed beside the program (PREFIX/bin/tracevue, PREFIX/share/tracevue/examples).
std::optional<std::filesystem::path> installed_samples();

// Whether a directory holds TRACEVUE.DSK or TRACEVUE.PAR, whatever their case.
bool has_settings_files(const std::filesystem::path& dir);

// Makes the run's current directory the user's copy of the samples ($XDG_DATA_HOME/tracevue,
// else ~/.local/share/tracevue), copying them there when it does not exist yet; a copy that is
// there is the user's and is used as it is. Relative paths in the options keep meaning the
// directory the run started in. The reason when it cannot.
std::optional<std::string> enter_samples_copy(const std::filesystem::path& samples, HostOptions& o);

}  // namespace tv
