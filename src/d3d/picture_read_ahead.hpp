// Reading pictures ahead: picture files read and decoded, one after the
// other, on a thread of their own while the caller does other work (waiting
// for the window system, building the device), then taken where the
// textures are made. What a taken picture gives, texels or error, is what
// reading the file there and then would have given.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "d3d/picture.hpp"

namespace d3d {

// What the caller does, a few times a second, while it waits for a picture
// being read ahead: the program watches there for the session's end and
// the display's loss, and may end the wait by raising (a read that never
// ends cannot hold the program). None by default: the wait just waits.
void watch_picture_waits(std::function<void()> watch);

class picture_read_ahead {
public:
    // How a picture is read: load_picture, unless a test reads otherwise.
    using reader = std::function<picture(const std::string& path, const picture_request& request)>;

    explicit picture_read_ahead(reader read = load_picture);
    picture_read_ahead(const picture_read_ahead&) = delete;
    picture_read_ahead& operator=(const picture_read_ahead&) = delete;
    // Waits for nothing: a picture still being read is left to its thread,
    // which ends when that read does.
    ~picture_read_ahead();

    // Queues the picture at path, as `request` asks, for the reading thread.
    void start(const std::string& path, const picture_request& request);

    // The picture at path as `request` asks: the one read ahead for the same
    // file and request when there is one not yet taken (its error, when its
    // reading raised one, raised here), otherwise read now. The wait for it
    // runs the watch (watch_picture_waits), and what the watch raises ends
    // the wait.
    picture take(const std::string& path, const picture_request& request);

    // Whether a take of this file and request would be served by a picture
    // read ahead.
    bool holds(const std::string& path, const picture_request& request);

    // Drops the pictures not yet begun, waits for the one being read (running
    // the watch, as take does), and forgets all that were not taken.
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
    // What the caller and the reading thread share, kept by both: a thread
    // left to finish a read on its own still has it.
    struct line {
        reader read;
        std::mutex mutex;  // guards queue and reading
        std::condition_variable idle;
        std::deque<order> queue;
        bool reading = false;
    };

    // The reading thread: the queued orders, oldest first, until none is left.
    static void serve(line& l);
    // Drops what is queued; lets a reading thread still busy go on alone.
    void let_go();
    // The pending picture of this file and request, or the end.
    std::vector<pending>::iterator find(const std::string& path, const picture_request& request);

    std::vector<pending> pending_;  // the caller's side: what can be taken
    std::shared_ptr<line> line_;
    std::thread reader_;
};

}  // namespace d3d
