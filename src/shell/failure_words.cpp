#include "shell/failure_words.hpp"

#include <filesystem>
#include <string>

#include "shell/system_words.hpp"

namespace Zarvo {
namespace {

// The file's name without its folder, either system's separators.
std::string bare_name(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder's name as this system writes a folder: "textures\" on Windows,
// "textures/" elsewhere.
std::string as_folder(const std::string& name) {
    return name + static_cast<char>(std::filesystem::path::preferred_separator);
}

// The name of the folder the file is in, "" for a bare name.
std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : bare_name(path.substr(0, slash));
}

}  // namespace

std::string failure_in_players_words(const support::failure& what) {
    using support::failure_kind;
    const std::string start = "Zarvo cannot start. ";
    switch (what.kind) {
        case failure_kind::missing_file:
        case failure_kind::unopenable_file:
        case failure_kind::damaged_file: {
            const std::string name = bare_name(what.file);
            // A picture is named with the folder it belongs in.
            const std::string folder = name == "cube.dat" ? std::string() : folder_of(what.file);
            const std::string file = name == "cube.dat" ? std::string("The file cube.dat, which holds the cube's shape,")
                                                        : "The picture " + name;
            // A file the system will not open: the line below gives the
            // system's reason (its permissions, a link loop, not a file).
            const std::string state = what.kind == failure_kind::missing_file   ? " is missing"
                                      : what.kind == failure_kind::damaged_file ? " is damaged or cannot be read"
                                                                                : " cannot be opened";
            const std::string why = what.kind == failure_kind::unopenable_file ? "The line below says why. " : "";
            return start + file + state + " in the game's " + (folder.empty() ? "" : as_folder(folder) + " ") +
                   "folder. " + why + system_words::file_back;
        }
        case failure_kind::missing_folder:
            return start + "The folder " + as_folder(bare_name(what.file)) +
                   ", which holds the game's pictures, is missing in the game's folder. " + system_words::file_back;
        case failure_kind::no_device: return start + system_words::no_device;
        case failure_kind::other: break;
    }
    return start + "The graphics could not be set up to draw the cube full screen. Updating the graphics driver may help.";
}

std::string failure_box_text(const support::failure& what, const std::string& line) {
    return failure_in_players_words(what) + "\r\n\r\nFor a bug report:\r\n" + line;
}

}  // namespace Zarvo
