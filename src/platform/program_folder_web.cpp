#include "platform/program_folder.hpp"

namespace platform {

// The page's data package puts the game's files at the root of its file
// system, beside the program.
std::filesystem::path program_folder() { return "/"; }

}  // namespace platform
