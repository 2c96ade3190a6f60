// Runs a command of Zarvo's uninstall entry as a package manager does: the
// value read from the entry (64-bit view, under HKLM or HKCU), started with
// CreateProcess as the command line it is, and waited for.
//
//   entry_command HKLM|HKCU VALUE     e.g. entry_command HKLM QuietUninstallString
//
// Prints "command: LINE" and "status: N"; answers the command's own exit
// status, 100 when the entry has no such value or the command cannot be
// started, 101 on bad arguments.
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "wide_text.hpp"

namespace {

const wchar_t* const uninstall_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarvo";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 2 || (args[0] != "HKLM" && args[0] != "HKCU")) {
        std::cerr << "usage: entry_command HKLM|HKCU VALUE" << std::endl;
        return 101;
    }
    const HKEY root = args[0] == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    wchar_t value[2048];
    DWORD size = sizeof value;
    const LSTATUS read = RegGetValueW(root, uninstall_key, wide(args[1]).c_str(), RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY,
                                      nullptr, value, &size);
    if (read != ERROR_SUCCESS) {
        std::cerr << "entry_command: the entry has no " << args[1] << " (error " << read << ")" << std::endl;
        return 100;
    }
    std::wstring line(value);
    std::cout << "command: " << utf8(line) << std::endl;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::cerr << "entry_command: cannot start it (error " << GetLastError() << ")" << std::endl;
        return 100;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 100;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::cout << "status: " << status << std::endl;
    return static_cast<int>(status);
}
