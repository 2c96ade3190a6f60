// A scratch folder for one test (a fresh name that no other run can take),
// removed with what is in it when the test is done.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "support/fresh_folder.hpp"

namespace test_support {

class temp_dir {
public:
    temp_dir() {
        path_ = support::make_fresh_folder("zarvo-test.");
    }
    ~temp_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
