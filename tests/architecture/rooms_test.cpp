// The rooms of the code, as docs/architecture.md draws them, checked against
// the code itself: every #include of the game's sources stays inside its
// room or reaches a room the table lets it touch (SDL and OpenGL included),
// each room's build target links exactly the rooms and libraries the table
// names, and the drawn graph in docs/ shows exactly those links.
//
// The table is the one under "## Rooms": a row a room, with its target, its
// folders (or files) and what it may include, each name in backticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/system.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path source_dir = ZARVO_SOURCE_DIR;
const fs::path build_dir = ZARVO_DATA_DIR;

struct room {
    std::string target;
    std::vector<std::string> places;  // folders ending in '/', or files
    std::set<std::string> may_include;  // targets and libraries
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

std::vector<std::string> ticked(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex name("`([^`]+)`");
    for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

// The rooms table: | Room | Target | Folders | What lives there | May include |
std::vector<room> read_rooms() {
    std::istringstream doc(read_file(source_dir / "docs/architecture.md"));
    std::vector<room> rooms;
    std::string line;
    bool in_section = false;
    while (std::getline(doc, line)) {
        if (line.rfind("## ", 0) == 0) in_section = line == "## Rooms";
        if (!in_section || line.rfind("| ", 0) != 0) continue;
        const auto cells = cells_of(line);
        if (cells.size() != 5) continue;
        const auto target = ticked(cells[1]);
        if (target.size() != 1) continue;  // the heading row
        room r{target[0], ticked(cells[2]), {}};
        for (const auto& n : ticked(cells[4])) r.may_include.insert(n);
        rooms.push_back(r);
    }
    return rooms;
}

// The room a path under the source tree belongs to: the longest place that
// holds it.
const room* room_of(const std::vector<room>& rooms, const std::string& path) {
    const room* best = nullptr;
    std::size_t best_length = 0;
    for (const auto& r : rooms)
        for (const auto& place : r.places) {
            const bool holds = place.back() == '/' ? path.rfind(place, 0) == 0 : path == place;
            if (holds && place.size() > best_length) {
                best = &r;
                best_length = place.size();
            }
        }
    return best;
}

// What a system header belongs to, or "" for the standard library and the
// operating system.
std::string library_of(const std::string& header) {
    if (header.rfind("SDL", 0) == 0) return "SDL2";
    if (header.rfind("epoxy/", 0) == 0) return "epoxy";
    return "";
}

struct include_line {
    std::string file;
    int line;
    std::string header;
    bool quoted;
};

std::vector<include_line> includes_of(const fs::path& file, const std::string& relative) {
    std::vector<include_line> found;
    std::ifstream in(file);
    std::string line;
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, include)) found.push_back({relative, n, m[2], m[1] == "\""});
    }
    return found;
}

std::vector<std::string> game_sources() {
    std::vector<std::string> files;
    for (const char* top : {"src", "assets"})
        for (const auto& entry : fs::recursive_directory_iterator(source_dir / top)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
                files.push_back(fs::relative(entry.path(), source_dir).generic_string());
        }
    std::sort(files.begin(), files.end());
    return files;
}

// Where a quoted include lands: beside the file, or under src/.
std::string resolve(const include_line& inc) {
    const fs::path beside = (source_dir / inc.file).parent_path() / inc.header;
    if (fs::exists(beside)) return fs::relative(beside, source_dir).lexically_normal().generic_string();
    const fs::path under_src = source_dir / "src" / inc.header;
    if (fs::exists(under_src)) return fs::relative(under_src, source_dir).lexically_normal().generic_string();
    return "";
}

// The problems with a set of include lines, one line each.
std::vector<std::string> forbidden_includes(const std::vector<room>& rooms, const std::vector<include_line>& lines) {
    std::vector<std::string> problems;
    for (const auto& inc : lines) {
        const room* from = room_of(rooms, inc.file);
        const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
        if (!from) {
            problems.push_back(where + "in no room of the table");
            continue;
        }
        std::string to;
        if (inc.quoted) {
            const std::string target = resolve(inc);
            // Made by the build for the room that includes it.
            if (target.empty() && fs::exists(build_dir / "generated" / inc.header)) continue;
            if (target.empty()) {
                problems.push_back(where + "\"" + inc.header + "\" is not in the source tree");
                continue;
            }
            const room* r = room_of(rooms, target);
            if (!r) {
                problems.push_back(where + target + " is in no room of the table");
                continue;
            }
            to = r->target;
        } else {
            to = library_of(inc.header);
            if (to.empty()) continue;
        }
        if (to != from->target && !from->may_include.count(to))
            problems.push_back(where + from->target + " may not include " + inc.header + " (" + to + ")");
    }
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(rooms, the_table_places_every_source_file_once_in_a_room_with_a_target) {
    const auto rooms = read_rooms();
    ASSERT_GE(rooms.size(), 5u) << "docs/architecture.md has no rooms table under \"## Rooms\"";
    std::vector<std::string> unplaced;
    for (const auto& f : game_sources())
        if (!room_of(rooms, f)) unplaced.push_back(f);
    EXPECT_TRUE(unplaced.empty()) << "in no room:\n" << joined(unplaced);
    std::set<std::string> targets;
    for (const auto& r : rooms) EXPECT_TRUE(targets.insert(r.target).second) << r.target << " twice";
}

TEST(rooms, every_include_stays_in_its_room_or_reaches_one_it_may_touch) {
    const auto rooms = read_rooms();
    std::vector<include_line> lines;
    for (const auto& f : game_sources()) {
        const auto found = includes_of(source_dir / f, f);
        lines.insert(lines.end(), found.begin(), found.end());
    }
    ASSERT_GT(lines.size(), 100u);
    const auto problems = forbidden_includes(rooms, lines);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(rooms, the_checker_catches_a_planted_include_of_a_forbidden_room) {
    // The model may not reach up to the main window, nor the 3D layer to
    // SDL's windowing through the platform room.
    const auto rooms = read_rooms();
    const std::vector<include_line> planted = {
        {"src/model/flash_rotate.cpp", 1, "shell/zarvo.hpp", true},
        {"src/support/error.cpp", 1, "SDL.h", false},
        {"src/support/error.cpp", 2, "no/such/header.hpp", true},
    };
    const auto problems = forbidden_includes(rooms, planted);
    ASSERT_EQ(problems.size(), planted.size()) << joined(problems);
    EXPECT_NE(problems[0].find("may not include shell/zarvo.hpp"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("may not include SDL.h (SDL2)"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("not in the source tree"), std::string::npos) << problems[2];
}

// SDL2 and libepoxy reach the build as pkg-config's imported targets, the
// system's threads library as CMake's.
std::string normalised(std::string name) {
    if (name == "PkgConfig::SDL2") return "SDL2";
    if (name == "PkgConfig::EPOXY") return "epoxy";
    if (name == "Threads::Threads") return "threads";
    return name;
}

// The links the build made: one line a room target, "target: a;b;c", written
// at configure time from each target's LINK_LIBRARIES.
std::map<std::string, std::set<std::string>> built_links(const std::vector<room>& rooms) {
    std::set<std::string> known;
    for (const auto& r : rooms) known.insert(r.target);
    std::map<std::string, std::set<std::string>> links;
    std::istringstream in(read_file(build_dir / "rooms-links.txt"));
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(": ");
        if (colon == std::string::npos) continue;
        auto& deps = links[line.substr(0, colon)];
        std::istringstream list(line.substr(colon + 2));
        std::string dep;
        while (std::getline(list, dep, ';')) {
            dep = normalised(dep);
            if (known.count(dep) || dep == "SDL2" || dep == "epoxy" || dep == "threads") deps.insert(dep);
        }
    }
    return links;
}

TEST(rooms, each_rooms_target_links_exactly_what_the_table_lets_it_touch) {
    const auto rooms = read_rooms();
    const auto links = built_links(rooms);
    for (const auto& r : rooms) {
        const auto it = links.find(r.target);
        // A cross build (Windows, arm64) draws its data with the generator
        // built for the build machine, whose own build checks its links.
        if (r.target == "zarvo_assetgen" && ZARVO_CROSS_BUILT) continue;
        ASSERT_NE(it, links.end()) << r.target << " is not a target of the build";
        EXPECT_EQ(it->second, r.may_include) << r.target << ": the build links what the table does not say";
    }
}

// The drawn graph (docs/rooms.dot, from cmake --graphviz): its edges between
// rooms, "a -> b" from the comments CMake writes beside each edge.
std::set<std::pair<std::string, std::string>> drawn_edges(const std::vector<room>& rooms) {
    std::set<std::string> known;
    for (const auto& r : rooms) known.insert(r.target);
    std::set<std::pair<std::string, std::string>> edges;
    std::istringstream in(read_file(source_dir / "docs/rooms.dot"));
    std::string line;
    static const std::regex edge(R"(->.*//\s*(\S+)\s*->\s*(\S+))");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, edge) && known.count(m[1])) edges.insert({m[1], normalised(m[2])});
    }
    return edges;
}

TEST(rooms, the_drawn_graph_shows_exactly_the_links_of_the_table) {
    const auto rooms = read_rooms();
    std::set<std::pair<std::string, std::string>> table;
    for (const auto& r : rooms)
        for (const auto& to : r.may_include) table.insert({r.target, to});
    const auto drawn = drawn_edges(rooms);
    ASSERT_FALSE(drawn.empty()) << "docs/rooms.dot has no edges (scripts/draw-rooms.sh makes it)";
    for (const auto& e : table) EXPECT_TRUE(drawn.count(e)) << "not drawn: " << e.first << " -> " << e.second;
    for (const auto& e : drawn) EXPECT_TRUE(table.count(e)) << "drawn, not in the table: " << e.first << " -> " << e.second;
}

}  // namespace
