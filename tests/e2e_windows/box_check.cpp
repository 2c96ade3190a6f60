// Reads the game's message box as Windows holds it: run in the same Wine
// prefix as zarvo.exe while the box is up, it finds the visible top-level
// window titled Zarvo that has an OK button, and reads the text of its
// controls (the box's text and its one button).
//
//   box_check help                   the box shows the help text, line for line, and OK
//   box_check fails KIND FILE LINE   the box shows the failure box's text for a set-up
//                                    that failed with a failure of KIND (missing-file,
//                                    damaged-file, no-device, other) about FILE and
//                                    printed LINE, and OK
//   box_check read TITLE             the one box titled TITLE (the installer's,
//                                    say): only prints what it shows
//
// Prints what the box shows, one "text: LINE" per line and "button: LABEL".
// Answers 0 when the box shows what was asked, 1 when it shows something
// else or no such box is up, 2 on bad arguments.
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "shell/failure_words.hpp"
#include "shell/zarvo.hpp"
#include "support/error.hpp"
#include "wide_text.hpp"

namespace {

// A window's text, asked of the window itself (it may be another process's).
std::string text_of(HWND window) {
    wchar_t buffer[4096];
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                             2000, &copied))
        return {};
    return utf8(std::wstring(buffer, static_cast<size_t>(copied)));
}

std::string class_of(HWND window) {
    wchar_t name[256];
    const int n = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return utf8(std::wstring(name, static_cast<size_t>(n > 0 ? n : 0)));
}

// Splits at line ends (CR LF, or LF alone).
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct box {
    HWND window = nullptr;
    std::vector<std::string> lines;    // of the controls that are not buttons, in order
    std::vector<std::string> buttons;  // labels
};

BOOL CALLBACK note_control(HWND control, LPARAM into) {
    auto& b = *reinterpret_cast<box*>(into);
    if (!IsWindowVisible(control)) return TRUE;
    const std::string text = text_of(control);
    if (class_of(control) == "Button") {
        b.buttons.push_back(text);
    } else {
        for (const std::string& line : lines_of(text)) b.lines.push_back(line);
    }
    return TRUE;
}

struct search {
    std::wstring title;
    std::vector<box> found;
};

BOOL CALLBACK consider(HWND window, LPARAM into) {
    auto& s = *reinterpret_cast<search*>(into);
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t title[256];
    const int n = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    if (n < 0 || std::wstring(title, static_cast<size_t>(n)) != s.title) return TRUE;
    box b;
    b.window = window;
    EnumChildWindows(window, note_control, reinterpret_cast<LPARAM>(&b));
    if (!b.buttons.empty()) s.found.push_back(b);
    return TRUE;
}

int usage() {
    std::cerr << "usage: box_check help | box_check fails KIND FILE LINE | box_check read TITLE" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> want;
    std::string title = Zarvo::help_title;
    bool read_only = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "help") want = lines_of(Zarvo::help_text);
    else if (args.size() == 2 && args[0] == "read") {
        title = args[1];
        read_only = true;
    }
    else if (support::failure what; args.size() == 4 && args[0] == "fails" &&
                                    support::failure_kind_named(args[1], what.kind)) {
        what.file = args[2];
        want = lines_of(Zarvo::failure_box_text(what, args[3]));
    } else {
        return usage();
    }

    search s{wide(title), {}};
    EnumWindows(consider, reinterpret_cast<LPARAM>(&s));
    if (s.found.size() != 1) {
        std::cerr << "box_check: " << s.found.size() << " boxes titled " << title << " are up, not one"
                  << std::endl;
        return 1;
    }
    const box& b = s.found.front();
    for (const std::string& line : b.lines) std::cout << "text: " << line << "\n";
    for (const std::string& label : b.buttons) std::cout << "button: " << label << "\n";
    std::cout.flush();
    if (read_only) return 0;
    // Trailing blanks are the text's own (the help's first line has some);
    // the box shows them as they are.
    if (b.lines != want) {
        std::cerr << "box_check: the box shows " << b.lines.size() << " lines, not the " << want.size()
                  << " expected (or not those lines)" << std::endl;
        for (const std::string& line : want) std::cerr << "expected: " << line << std::endl;
        return 1;
    }
    if (b.buttons != std::vector<std::string>{"OK"}) {
        std::cerr << "box_check: the box's buttons are not one OK" << std::endl;
        return 1;
    }
    return 0;
}
