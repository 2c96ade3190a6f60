/*
 * Chooses the player's sentence by matching fixed phrases in the cause text, so rewording those
 * messages where they are raised changes which sentence appears. File failures are tested first,
 * then OpenGL, and any other cause gets the general graphics sentence. The box text puts the
 * technical line below it.
 */
#include "shell/failure_words.hpp"

#include <string>

namespace Zarvo {
namespace {

const char* const reinstall = "Reinstalling Zarvo brings it back.";

// The file a cause names, without its folder: a picture's name between the
// quotes after `picture "`, cube.dat before the first ": ".
std::string file_named(const std::string& cause) {
    const std::string picture = "picture \"";
    std::string path;
    // Searching backwards from position 0 tests the prefix only. The cause picture "art/a.bmp": no
    // such file leaves art/a.bmp as the path and returns a.bmp.
    if (cause.rfind(picture, 0) == 0) {
        const auto end = cause.find('"', picture.size());
        path = cause.substr(picture.size(), end == std::string::npos ? std::string::npos : end - picture.size());
    } else {
        // Without a ": " the whole cause is taken as the path, so a bare cube.dat still matches.
        path = cause.substr(0, cause.find(": "));
    }
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool says(const std::string& cause, const char* words) { return cause.find(words) != std::string::npos; }

}  // namespace

std::string failure_in_players_words(const std::string& cause) {
    const bool picture = cause.rfind("picture \"", 0) == 0;
    const bool cube_data = !picture && file_named(cause) == "cube.dat";
    if (picture || cube_data) {
        const std::string what =
            picture ? "The picture " + file_named(cause) : std::string("The file cube.dat, which holds the cube's shape,");
        // A cause with neither wording, such as a refused permission, falls under damaged or
        // unreadable.
        const bool missing = says(cause, ": no such file") || says(cause, ": cannot open: No such file");
        return "Zarvo cannot start. " + what + (missing ? " is missing" : " is damaged or cannot be read") +
               " in the game's folder. " + reinstall;
    }
    if (says(cause, "no OpenGL 3.3")) {
        return "Zarvo cannot start. This display offers no OpenGL 3.3, which the game needs to draw the cube. "
               "Updating the graphics driver brings it on most computers.";
    }
    return "Zarvo cannot start. The graphics could not be set up to draw the cube full screen. "
           "Updating the graphics driver may help.";
}

std::string failure_box_text(const std::string& cause, const std::string& line) {
    return failure_in_players_words(cause) + "\r\n\r\nFor a bug report:\r\n" + line;
}

}  // namespace Zarvo
