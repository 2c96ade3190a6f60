/*
 * Draws random names under the temporary folder until one can be created, and throws after 100
 * names that are all taken.
 */
#include "support/fresh_folder.hpp"

#include <cstdint>
#include <random>
#include <system_error>

#include "support/error.hpp"

namespace support {

std::filesystem::path make_fresh_folder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) throw error(errc::bad_file, "cannot find the temporary folder: " + ec.message());
    std::random_device seed;
    // Two draws, one shifted up 32 bits, are combined into a 64-bit seed.
    std::mt19937_64 names((static_cast<uint64_t>(seed()) << 32) ^ seed());
    constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // A taken name is tried again with another; any other failure is final.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 10; ++i) name += digits[names() % 36];
        const fs::path folder = base / name;
        // For a directory that already exists this returns false and leaves ec clear, so the loop
        // goes on to another name; a set ec throws below.
        if (fs::create_directory(folder, ec)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
            return folder;
        }
        if (ec) throw error(errc::bad_file, "cannot make the folder " + folder.string() + ": " + ec.message());
    }
    throw error(errc::bad_file, "cannot make a folder of its own in " + base.string() + ": every name tried is taken");
}

}  // namespace support
