// Prints the size of the primary screen as Windows programs see it,
// "WIDTHxHEIGHT": run in the game's Wine prefix, it tells a test what the
// game's full-screen window should cover after the X screen's mode changed
// (some Wine versions follow the X screen, others keep the size they
// started with).
#include <windows.h>

#include <iostream>

int main() {
    std::cout << GetSystemMetrics(SM_CXSCREEN) << 'x' << GetSystemMetrics(SM_CYSCREEN) << std::endl;
    return 0;
}
