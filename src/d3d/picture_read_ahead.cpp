#include "d3d/picture_read_ahead.hpp"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace d3d {

picture_read_ahead::~picture_read_ahead() { forget(); }

void picture_read_ahead::start(const std::string& path, const picture_request& request) {
    order o{path, request, {}};
    pending_.push_back({path, request, o.result.get_future()});
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(o));
        if (reading_) return;
        reading_ = true;
    }
    // One thread reads them all, one after the other: the pictures' working
    // memory is used again from one to the next instead of adding up.
    if (reader_.joinable()) reader_.join();  // done with its last queue
    try {
        reader_ = std::thread([this] {
            serve();
            // SDL keeps a thread's error text in storage of its own, which
            // it frees by itself only for the threads it made.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error&) {
        serve();  // no thread to be had: read them here and now
    }
}

void picture_read_ahead::serve() {
    for (;;) {
        order o;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) {
                reading_ = false;
                return;
            }
            o = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            o.result.set_value(load_picture(o.path, o.request));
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
    if (found == pending_.end()) return load_picture(path, request);
    std::future<picture> result = std::move(found->result);
    pending_.erase(found);
    return result.get();
}

void picture_read_ahead::forget() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
    }
    if (reader_.joinable()) reader_.join();
    pending_.clear();
}

}  // namespace d3d
