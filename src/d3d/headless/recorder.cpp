// The recorder of the recording device (headless_device.hpp): the call
// log, failure injection, CheckDeviceFormat's answers and the live objects.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "d3d/headless/headless_device.hpp"
#include "d3d/result.hpp"

namespace d3d::headless {
namespace {

// The calls that can be made to fail, by their log names.
// clang-format off
constexpr std::string_view failable_calls[] = {
    "create_dx_root", "create_d3dx", "Direct3DCreate", "CreateDevice", "CreateVertexBuffer", "Upload",
    "SetVertexShader", "SetRenderState", "SetTransform", "Clear", "BeginScene", "EndScene", "SetTexture",
    "SetStreamSource", "DrawPrimitive", "Present", "CreateTextureFromFileEx"};
// clang-format on

}  // namespace

std::vector<std::string> recorder::calls(std::string_view name) const {
    std::vector<std::string> found;
    // The character after the name must be the opening bracket, so "Create" does not match
    // "CreateDevice(...)"; the size test keeps that index inside the entry.
    for (const std::string& e : log_)
        if (e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '(') found.push_back(e);
    return found;
}

size_t recorder::count(std::string_view name) const { return calls(name).size(); }

void recorder::fail(std::string_view call, HRESULT code, unsigned occurrence) {
    // An unknown name raises here, because a misspelt one would otherwise never match a call and
    // the failure would silently not happen.
    if (std::find(std::begin(failable_calls), std::end(failable_calls), call) == std::end(failable_calls))
        throw std::invalid_argument("headless device: no call named \"" + std::string(call) + "\" can be made to fail");
    // Requests add up rather than replace one another, and each counts from zero at the moment it
    // is made.
    failures_.push_back({std::string(call), code, occurrence, 0});
}

HRESULT recorder::check_answer(uint32_t format) const {
    // An answer set by the test wins over the defaults below.
    if (const auto it = answers_.find(format); it != answers_.end()) return it->second;
    return format == D3DFMT_D16 || format == D3DFMT_R5G6B5 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

const recorded_buffer& recorder::buffer(uint32_t id) const {
    const auto it = live_.find("vb" + std::to_string(id));
    if (it == live_.end()) throw std::out_of_range("headless device: no live vertex buffer vb" + std::to_string(id));
    // The unchecked cast relies on only recorded_buffer objects being enrolled under "vb" names.
    return static_cast<const recorded_buffer&>(*it->second);
}

const recorded_texture& recorder::texture_object(uint32_t id) const {
    const auto it = live_.find("tex" + std::to_string(id));
    if (it == live_.end()) throw std::out_of_range("headless device: no live texture tex" + std::to_string(id));
    return static_cast<const recorded_texture&>(*it->second);
}

const recorded_device& recorder::device(uint32_t id) const {
    const object* found = nullptr;
    // The map is sorted by name as text, so dev10 comes before dev2; for id 0 the ids are compared
    // instead of taking the last entry.
    for (const auto& [name, o] : live_)
        if (std::strcmp(o->kind(), "dev") == 0 && (id == 0 ? !found || o->id() > found->id() : o->id() == id))
            found = o;
    if (!found) throw std::out_of_range("headless device: no live device" + (id ? " dev" + std::to_string(id) : ""));
    return static_cast<const recorded_device&>(*found);
}

size_t recorder::live(std::string_view kind) const {
    return static_cast<size_t>(
        std::count_if(live_.begin(), live_.end(), [&](const auto& e) { return e.second->kind() == kind; }));
}

std::string recorder::format_matrix(const D3DMATRIX& m) {
    std::string s = "{";
    for (int i = 0; i < 4; ++i) {
        s += i ? ", {" : "{";
        for (int j = 0; j < 4; ++j) s += (j ? ", " : "") + arg(m.m[i][j]);
        s += "}";
    }
    return s + "}";
}

// A kind seen first starts from 0 and gets 1, leaving 0 free to mean no object; numbers are not
// reused after a release.
uint32_t recorder::next_id(const char* kind) { return ++next_id_[kind]; }

// Only a plain pointer is kept, so the object must call leave before it is gone.
void recorder::enrol(object& o) { live_[o.name()] = &o; }

void recorder::leave(const object& o) {
    const auto it = live_.find(o.name());
    // Only the object enrolled under this name may remove the entry; otherwise nothing is erased
    // or logged.
    if (it == live_.end() || it->second != &o) return;
    live_.erase(it);
    if (logging_) log_.push_back("Release(" + o.name() + ")");
}

size_t recorder::open(std::string_view call, const std::string* made) {
    size_t at = log_.size();
    if (made)
        log_.push_back(*made);
    else
        at = SIZE_MAX;
    for (failure& f : failures_) {
        if (f.call != call) continue;
        ++f.seen;
        // With occurrence 3, seen goes 1, 2, 3 and the third call raises; at 4 the two differ
        // again, so later calls pass. Calls are counted with logging off too.
        if (f.occurrence == 0 || f.seen == f.occurrence) {
            // run calls open outside its try block, so the entry has to be marked here before
            // raising.
            mark_failed(at, f.code);
            raise(f.code, std::string(call) + " failed: made to fail by the test");
        }
    }
    return at;
}

void recorder::mark(size_t at, const std::string& suffix) {
    if (at < log_.size()) log_[at] += suffix;
}

void recorder::mark_failed(size_t at, HRESULT code) {
    // The text takes 20 characters and its terminator, which fits in 24.
    char hex[24];
    std::snprintf(hex, sizeof hex, " -> error 0x%08X", static_cast<unsigned>(code));
    mark(at, hex);
}

}  // namespace d3d::headless
