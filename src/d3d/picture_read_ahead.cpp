#include "d3d/picture_read_ahead.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

namespace d3d {
namespace {

std::function<void()>& wait_watch() {
    static std::function<void()> watch;
    return watch;
}

// How long a wait runs between two looks of the watch.
constexpr std::chrono::milliseconds watch_interval{10};

// Waits until `done` answers true, asked every watch interval, running the
// watch in between.
template <typename Done>
void wait_watching(Done&& done) {
    while (!done(watch_interval)) {
        if (wait_watch()) wait_watch()();
    }
}

}  // namespace

void watch_picture_waits(std::function<void()> watch) { wait_watch() = std::move(watch); }

picture_read_ahead::picture_read_ahead(reader read) : line_(std::make_shared<line>()) { line_->read = std::move(read); }

picture_read_ahead::~picture_read_ahead() { let_go(); }

void picture_read_ahead::start(const std::string& path, const picture_request& request) {
    order o{path, request, {}};
    pending_.push_back({path, request, o.result.get_future()});
    {
        const std::lock_guard<std::mutex> lock(line_->mutex);
        line_->queue.push_back(std::move(o));
        if (line_->reading) return;
        line_->reading = true;
    }
    // One thread reads them all, one after the other: the pictures' working
    // memory is used again from one to the next instead of adding up.
    if (reader_.joinable()) reader_.join();  // done with its last queue
    try {
        reader_ = std::thread([l = line_] {
            serve(*l);
            // SDL keeps a thread's error text in storage of its own, which
            // it frees by itself only for the threads it made.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error&) {
        serve(*line_);  // no thread to be had: read them here and now
    }
}

void picture_read_ahead::serve(line& l) {
    for (;;) {
        order o;
        {
            const std::lock_guard<std::mutex> lock(l.mutex);
            if (l.queue.empty()) {
                l.reading = false;
                l.idle.notify_all();
                return;
            }
            o = std::move(l.queue.front());
            l.queue.pop_front();
        }
        try {
            o.result.set_value(l.read(o.path, o.request));
        } catch (...) {
            o.result.set_exception(std::current_exception());
        }
    }
}

std::vector<picture_read_ahead::pending>::iterator picture_read_ahead::find(const std::string& path,
                                                                           const picture_request& request) {
    return std::find_if(pending_.begin(), pending_.end(),
                        [&](const pending& p) { return p.path == path && p.request == request; });
}

bool picture_read_ahead::holds(const std::string& path, const picture_request& request) {
    return find(path, request) != pending_.end();
}

picture picture_read_ahead::take(const std::string& path, const picture_request& request) {
    const auto found = find(path, request);
    if (found == pending_.end()) return line_->read(path, request);
    std::future<picture> result = std::move(found->result);
    pending_.erase(found);
    wait_watching([&](auto interval) { return result.wait_for(interval) == std::future_status::ready; });
    return result.get();
}

void picture_read_ahead::forget() {
    {
        const std::lock_guard<std::mutex> lock(line_->mutex);
        line_->queue.clear();
    }
    wait_watching([this](auto interval) {
        std::unique_lock<std::mutex> lock(line_->mutex);
        return line_->idle.wait_for(lock, interval, [this] { return !line_->reading; });
    });
    if (reader_.joinable()) reader_.join();
    pending_.clear();
}

void picture_read_ahead::let_go() {
    bool busy = false;
    {
        const std::lock_guard<std::mutex> lock(line_->mutex);
        line_->queue.clear();
        busy = line_->reading;
    }
    if (reader_.joinable()) {
        if (busy) reader_.detach();
        else reader_.join();
    }
    pending_.clear();
}

}  // namespace d3d
