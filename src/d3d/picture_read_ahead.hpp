// Reading pictures ahead: picture files read and decoded, one after the
// other, on a thread of their own while the caller does other work (waiting
// for the window system, building the device), then taken where the
// textures are made. What a taken picture gives, texels or error, is what
// reading the file there and then would have given.
#pragma once

#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "d3d/picture.hpp"

namespace d3d {

class picture_read_ahead {
public:
    picture_read_ahead() = default;
    picture_read_ahead(const picture_read_ahead&) = delete;
    picture_read_ahead& operator=(const picture_read_ahead&) = delete;
    ~picture_read_ahead();

    // Queues the picture at path, as `request` asks, for the reading thread.
    void start(const std::string& path, const picture_request& request);

    // The picture at path as `request` asks: the one read ahead for the same
    // file and request when there is one not yet taken (its error, when its
    // reading raised one, raised here), otherwise read now.
    picture take(const std::string& path, const picture_request& request);

    // Whether a take of this file and request would be served by a picture
    // read ahead.
    bool holds(const std::string& path, const picture_request& request);

    // Drops the pictures not yet begun, waits for the one being read, and
    // forgets all that were not taken.
    void forget();

private:
    struct order {
        std::string path;
        picture_request request;
        std::promise<picture> result;
    };
    struct pending {
        std::string path;
        picture_request request;
        std::future<picture> result;
    };

    // The reading thread: the queued orders, oldest first, until none is left.
    void serve();
    // The pending picture of this file and request, or the end.
    std::vector<pending>::iterator find(const std::string& path, const picture_request& request);

    std::vector<pending> pending_;  // the caller's side: what can be taken

    std::mutex mutex_;  // guards queue_ and reading_
    std::deque<order> queue_;
    bool reading_ = false;
    std::thread reader_;
};

}  // namespace d3d
