// A new folder of this process's own under the system's temporary folder:
// a random name, taken only if no one holds it yet (creating a folder that
// exists fails, so two runs never share one), open to this user alone.
#pragma once

#include <filesystem>
#include <string>

namespace support {

// Raises support::error (bad_file) naming the folder when none can be made.
std::filesystem::path make_fresh_folder(const std::string& prefix);

}  // namespace support
