#include <epoxy/wgl.h>
#include <windows.h>
#include <SDL.h>

#include <string>

#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// WGL's function addresses belong to the context current when they were
// looked up: libepoxy forgets its own when told that another one is.
void announce_current_context() { epoxy_handle_external_wglMakeCurrent(); }

// SDL ends its text with ": " and Windows' text for the last error; when
// that is the text for no error, it says nothing of this failure.
std::string context_failure_text() {
    std::string text = SDL_GetError();
    wchar_t* none = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, ERROR_SUCCESS, 0, reinterpret_cast<wchar_t*>(&none), 0, nullptr);
    std::string suffix;
    if (n > 0) {
        std::wstring w(none, n);
        while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
        suffix.assign(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), suffix.data(), bytes, nullptr, nullptr);
        suffix = ": " + suffix;
    }
    if (none) LocalFree(none);
    if (suffix.size() > 2 && text.size() >= suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    return text;
}

// Where OpenGL 3.3 core is missing, Direct3D 9 draws (d3d/choice).
std::vector<dialect> dialects_to_try() { return {dialect::core_3_3}; }

}  // namespace d3d::gl
