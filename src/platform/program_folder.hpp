// The folder that holds the running program's file, as the operating system
// names it; empty when the system does not say. The game's data lies there.
#pragma once

#include <filesystem>

namespace platform {

std::filesystem::path program_folder();

}  // namespace platform
