// The tests' system questions answered on Windows: CreateProcess with a
// pipe, the module's file name, the working set, the I/O counters, and a
// file opened with no sharing.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/system.hpp"

namespace test_support {

namespace {

// Wraps the Win32 calls behind the same interface, with text as UTF-8 outside and UTF-16 towards
// the system. Running a program joins the pieces: arguments are widened and quoted into one
// command line, the environment of this very process is changed just while the child is created,
// and a second thread drains the pipe while the first waits for the child. Handles are closed on
// each path out, except the one that a hold on a file keeps until it is destroyed.
std::wstring wide(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

// One argument quoted as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& arg) {
    // The quotes are put on even when not needed, so an empty argument still arrives as one.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special to the parser only before a quote. In a\b the one is written as
        // it is; before a quote inside the argument, one becomes three: two for itself and one to
        // escape the quote.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// Sets environment variables for as long as it lives (a child started
// meanwhile inherits them), then puts back what was there.
class environment_change {
public:
    explicit environment_change(const std::vector<std::string>& settings) {
        for (const std::string& setting : settings) {
            const std::size_t eq = setting.find('=');
            const std::wstring name = wide(setting.substr(0, eq));
            const std::wstring value = eq + 1 < setting.size() ? wide(setting.substr(eq + 1)) : std::wstring();
            std::optional<std::wstring> before;
            // The first call gives the size with the terminating zero, the second the length
            // without it: 4, then 3 for "abc". A variable set to nothing has size 1 and is kept
            // apart from one that is not set, which gives 0.
            if (const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0); size > 0) {
                std::wstring old(size, L'\0');
                old.resize(GetEnvironmentVariableW(name.c_str(), old.data(), size));
                before = old;
            }
            saved_.emplace_back(name, before);
            // A null value removes the variable, which is how NAME= works here.
            SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
        }
    }
    ~environment_change() {
        // Goes backwards so that a name given twice ends at its first value: with A=0 before, the
        // settings A=1 and A=2 save 0 and 1, and undoing puts back 1, then 0.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            SetEnvironmentVariableW(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
    }
    environment_change(const environment_change&) = delete;
    environment_change& operator=(const environment_change&) = delete;

private:
    // Each name with its value before the change; no value means it was not set and is to be
    // removed again.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// Owns the handle: the file stays closed to others until the destructor closes it.
class sharing_none final : public exclusive_hold {
public:
    explicit sharing_none(HANDLE h) : handle_(h) {}
    ~sharing_none() override { CloseHandle(handle_); }

private:
    HANDLE handle_;
};

}  // namespace

test_system this_system() { return test_system::windows; }

std::vector<std::string> own_arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; wide && i < count; ++i) {
        // With -1 as the length the count takes in the terminating zero. An argument that cannot
        // be converted becomes an empty one, so those after it keep their places.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
        if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), bytes, nullptr, nullptr);
        arg.pop_back();  // the terminating zero
        args.push_back(arg);
    }
    if (wide) LocalFree(wide);
    return args;
}

std::filesystem::path own_program() {
    std::wstring name(32768, L'\0');
    // The returned length cuts the buffer to the name; a failure returns 0 and so gives an empty
    // path.
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return name;
}

program_run run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment, const std::filesystem::path& folder,
                        int limit_seconds) {
    program_run run;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return run;
    // The pipe was made with both ends inheritable, but the child is to get only the write end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    std::wstring command = quoted(program.wstring());
    for (const std::string& arg : args) command += L" " + quoted(wide(arg));
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = write_end;
    start.hStdError = write_end;
    PROCESS_INFORMATION child{};
    BOOL started = FALSE;
    {
        // The block ends the change right after the start. The child has its own copy of the
        // environment by then, because the null environment argument hands it this process's.
        const environment_change change(environment);
        // The command line is passed as a writable buffer because CreateProcessW may modify it.
        started = CreateProcessW(program.wstring().c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 folder.empty() ? nullptr : folder.wstring().c_str(), &start, &child);
    }
    // The reader sees the end of the output only when no write end is left open, this process's
    // own included.
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        return run;
    }
    // Reading has to go on during the wait: a child that fills the pipe blocks until someone
    // empties it, and would then run into the time limit. Until the join, only this thread touches
    // run.output.
    std::thread reader([&] {
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(read_end, chunk, sizeof chunk, &got, nullptr) && got > 0) run.output.append(chunk, got);
    });
    const bool too_long =
        WaitForSingleObject(child.hProcess, static_cast<DWORD>(limit_seconds) * 1000) != WAIT_OBJECT_0;
    if (too_long) TerminateProcess(child.hProcess, 1);
    reader.join();  // the pipe ends with the child (and any child of its own that holds it)
    // Text written to standard output ends its lines with \r\n on Windows:
    // given back with \n alone, as on Linux.
    for (std::size_t at = 0; (at = run.output.find("\r\n", at)) != std::string::npos;) run.output.erase(at, 1);
    DWORD code = 0;
    // After a timeout the code would be the 1 given to TerminateProcess, so the status is left at
    // -1.
    if (!too_long && GetExitCodeProcess(child.hProcess, &code)) run.status = static_cast<int>(code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    CloseHandle(read_end);
    return run;
}

long resident_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return static_cast<long>(counters.WorkingSetSize);
}

std::optional<uint64_t> bytes_read_so_far() {
    IO_COUNTERS counters{};
    // Wine answers but counts nothing (every counter stays zero), though
    // this process has read its data by the time anyone asks.
    if (!GetProcessIoCounters(GetCurrentProcess(), &counters) || counters.ReadTransferCount == 0) return std::nullopt;
    return counters.ReadTransferCount;
}

std::vector<uint8_t> screen_rgb(int width, int height, const std::filesystem::path&) {
    std::vector<uint8_t> pixels;
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    // Four bytes a pixel leave no padding at the end of a row, so the copy below can count
    // straight through.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen && copy && bitmap) {
        const HGDIOBJ before = SelectObject(copy, bitmap);
        if (BitBlt(copy, 0, 0, width, height, screen, 0, 0, SRCCOPY)) {
            // GDI may hold drawing back in a batch; it has to be finished before the bits are read
            // directly.
            GdiFlush();
            const auto* bgrx = static_cast<const uint8_t*>(bits);
            pixels.resize(static_cast<std::size_t>(width) * height * 3);
            for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
                // Turns blue, green, red and an unused byte into RGB: pixel 2 is read from bytes 8
                // to 10 and written to 6 to 8 in reverse order.
                pixels[3 * i] = bgrx[4 * i + 2];
                pixels[3 * i + 1] = bgrx[4 * i + 1];
                pixels[3 * i + 2] = bgrx[4 * i];
            }
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(copy, before);
    }
    if (bitmap) DeleteObject(bitmap);
    if (copy) DeleteDC(copy);
    if (screen) ReleaseDC(nullptr, screen);
    return pixels;
}

bool display_available() { return true; }

std::optional<std::string> why_permissions_do_not_stop_reading() {
    return "Windows has no permission bit that keeps a file's owner from reading it (chmod only marks it read-only)";
}

std::uintmax_t huge_file_size() { return std::uintmax_t{1} << 30; }

std::optional<std::string> why_no_symbolic_links() {
    return "a symbolic link on Windows needs an administrator or developer mode, which a player's game folder "
           "cannot count on";
}

std::optional<std::string> why_no_unreadable_proc_file() {
    return "Windows has no /proc: a file held open without sharing is its file that cannot be read";
}

bool make_named_pipe(const std::filesystem::path&) { return false; }

std::unique_ptr<exclusive_hold> hold_exclusively(const std::filesystem::path& file, std::string& why_not) {
    // The zero share mode makes other opens fail while this handle lives. This open itself fails
    // if the file is missing or already open in a way that conflicts.
    const HANDLE h = CreateFileW(file.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        why_not = "CreateFileW failed with error " + std::to_string(GetLastError());
        return nullptr;
    }
    return std::make_unique<sharing_none>(h);
}

}  // namespace test_support
