#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "support/file_names.hpp"

namespace support {
namespace {

// What a file that is neither a regular file nor a folder is.
std::string kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe, not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

std::FILE* refuse(open_refusal& refused, int cause, std::string why) {
    refused = {cause, std::move(why)};
    return nullptr;
}

}  // namespace

// The system takes the name's bytes as they are. Opened without waiting (a
// named pipe would otherwise wait for a writer, a device for its medium),
// the file is looked at before anything is read; a regular file is then
// read as usual, waiting for the disk.
std::FILE* open_to_read(const std::string& text, open_refusal& refused) {
    const int fd = open(text.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(refused, errno, std::strerror(errno));
    struct stat what {};
    int flags = 0;
    if (fstat(fd, &what) != 0 || (flags = fcntl(fd, F_GETFL)) == -1 ||
        (S_ISREG(what.st_mode) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)) {
        const int cause = errno;
        close(fd);
        return refuse(refused, cause, std::strerror(cause));
    }
    if (!S_ISREG(what.st_mode) && !S_ISDIR(what.st_mode)) {
        close(fd);
        return refuse(refused, 0, kind_of(what.st_mode));
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        const int cause = errno;
        close(fd);
        return refuse(refused, cause, std::strerror(cause));
    }
    return file;
}

}  // namespace support
