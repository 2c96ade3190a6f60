// The tests' system questions answered on Linux: fork and exec with a pipe,
// /proc/self for the program's file, its memory and what it has read.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "common/system.hpp"

namespace test_support {

// Answers each question from the kernel's own files and calls, keeping nothing between calls.
// Running a program is the one long path: the parent prepares the argument and environment arrays,
// forks, reads the pipe until it closes or the time is up, then collects the exit status. The
// screen shot builds on that path by running an outside tool and reading the file it leaves.
test_system this_system() { return test_system::posix; }

std::filesystem::path own_program() {
    std::error_code failed;
    // With the error_code form a failed lookup gives an empty path instead of an exception.
    return std::filesystem::read_symlink("/proc/self/exe", failed);
}

std::vector<std::string> own_arguments() {
    // The kernel ends each argument with a zero byte, so splitting there keeps spaces and empty
    // arguments intact.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

program_run run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment, const std::filesystem::path& folder,
                        int limit_seconds) {
    program_run run;
    int out[2];
    // Both ends close by themselves at exec; the copies dup2 makes do not carry the flag, so only
    // standard output and error stay open in the program.
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    // Everything the child needs is made here: between fork and exec it
    // may only call what is safe in a copy of a process with threads.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e) {
        const std::string setting = *e;
        const std::string name = setting.substr(0, setting.find('='));
        // The "=" is compared too, so a change to DISPLAY leaves DISPLAY_X alone.
        const bool changed = std::any_of(environment.begin(), environment.end(), [&](const std::string& c) {
            return c.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!changed) settings.push_back(setting);
    }
    for (const std::string& c : environment)
        if (c.find('=') + 1 < c.size()) settings.push_back(c);  // NAME= alone removes NAME
    std::vector<char*> envp;
    for (std::string& e : settings) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // _exit leaves out the exit handlers and the output buffers copied from the parent, which
        // exit would run and flush a second time.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end of its own, read would never report the end of the output.
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_seconds);
    bool too_long = false;
    std::array<char, 4096> chunk{};
    for (;;) {
        // Worked out afresh each turn, so a child that keeps printing cannot stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
            too_long = true;
            kill(child, SIGKILL);
            break;
        }
        const ssize_t got = read(out[0], chunk.data(), chunk.size());
        if (got <= 0) break;
        run.output.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
    int raw = 0;
    // A killed child is waited for as well, so that none is left as a zombie.
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    run.status = !too_long && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // statm counts in pages: 2500 resident pages of 4096 bytes make 10240000.
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::optional<uint64_t> bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return std::nullopt;
}

std::vector<uint8_t> screen_rgb(int width, int height, const std::filesystem::path& scratch) {
    if (run_program("import", {"-silent", "-window", "root", "-depth", "8", "rgb:" + scratch.string()}).status != 0)
        return {};
    std::ifstream in(scratch, std::ios::binary);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // The file must be exactly the size asked for: 640 by 480 needs 921600 bytes, and one byte
    // fewer or more gives an empty result.
    if (in.gcount() != static_cast<std::streamsize>(pixels.size()) || in.get() != std::ifstream::traits_type::eof())
        return {};
    return pixels;
}

bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::optional<std::string> why_permissions_do_not_stop_reading() {
    if (geteuid() == 0) return "root reads every file whatever its permissions";
    return std::nullopt;
}

// The wide type comes first because 64 << 30 does not fit an int.
std::uintmax_t huge_file_size() { return std::uintmax_t{64} << 30; }

std::optional<std::string> why_no_symbolic_links() { return std::nullopt; }

std::optional<std::string> why_no_unreadable_proc_file() { return std::nullopt; }

// The process's umask still cuts down the mode, and a path that already exists gives false.
bool make_named_pipe(const std::filesystem::path& file) { return mkfifo(file.c_str(), 0644) == 0; }

std::unique_ptr<exclusive_hold> hold_exclusively(const std::filesystem::path&, std::string& why_not) {
    why_not = "Linux has no open that keeps others from opening a file (its locks are advisory)";
    return nullptr;
}

}  // namespace test_support
