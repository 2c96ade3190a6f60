#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/sdl/box_trust.hpp"
#include "support/file_names.hpp"

namespace platform::sdl {
namespace {

// Whether the group is the player's own: root's, or the group of the
// player's own name that a Debian user is given (its members' writes are
// the player's).
bool players_own_group(gid_t id) {
    if (id == 0) return true;
    if (id != getegid()) return false;
    const passwd* user = getpwuid(geteuid());
    const struct group* named = getgrgid(id);
    return user && named && std::strcmp(user->pw_name, named->gr_name) == 0;
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why what `what` names, with this status, could have been put there or
// changed by someone else; empty when no one else could.
std::string why_others_could(const std::string& what, const struct stat& status) {
    if (status.st_uid != 0 && status.st_uid != geteuid())
        return what + " belongs to user " + std::to_string(status.st_uid) + ", neither the player nor root";
    if (status.st_mode & S_IWOTH) return what + " can be written by anyone (mode " + octal(status.st_mode) + ")";
    if ((status.st_mode & S_IWGRP) && !players_own_group(status.st_gid))
        return what + " can be written by group " + std::to_string(status.st_gid) + " (mode " +
               octal(status.st_mode) + ")";
    return "";
}

std::string why_folder_not(const std::filesystem::path& folder) {
    struct stat status{};
    const std::string name = support::path_text(folder);
    if (stat(name.c_str(), &status) != 0) return "its folder " + name + ": " + std::strerror(errno);
    return why_others_could("its folder " + name, status);
}

}  // namespace

std::string why_not_run(const std::filesystem::path& program) {
    const std::string name = support::path_text(program);
    struct stat status{};
    if (stat(name.c_str(), &status) != 0) return name + ": " + std::strerror(errno);
    const std::string not_run = name + " is not run: ";
    if (!S_ISREG(status.st_mode)) return not_run + "it is not a regular file";
    if (access(name.c_str(), X_OK) != 0) return name + ": " + std::strerror(errno);
    if (const std::string why = why_others_could("it", status); !why.empty()) return not_run + why;
    if (const std::string why = why_folder_not(program.parent_path()); !why.empty()) return not_run + why;
    std::error_code ec;
    if (std::filesystem::is_symlink(program, ec)) {
        const std::filesystem::path target = std::filesystem::canonical(program, ec);
        if (ec) return name + ": " + ec.message();
        if (const std::string why = why_folder_not(target.parent_path()); !why.empty()) return not_run + why;
    }
    return "";
}

}  // namespace platform::sdl
