// A test that needs a process of its own runs this test program again with
// a child case named on its command line (--zarvo-child=NAME, which
// GoogleTest leaves alone); the child case registers the tests that only
// such a run has, and the parent checks how it ended and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/system.hpp"

namespace test_support {

inline constexpr const char* child_case_argument = "--zarvo-child=";

// Whether this run is the child run `name`.
inline bool child_case(const char* name) {
    const std::vector<std::string> args = own_arguments();
    return std::find(args.begin(), args.end(), std::string(child_case_argument) + name) != args.end();
}

// Registers a test (suite "Child") that only exists in a child run.
template <typename Body>
void register_child(const char* name, Body body) {
    ::testing::RegisterTest("Child", name, nullptr, nullptr, __FILE__, __LINE__, [body]() -> ::testing::Test* {
        struct run : ::testing::Test {
            explicit run(Body b) : body_(b) {}
            void TestBody() override { body_(); }
            Body body_;
        };
        return new run(body);
    });
}

// Runs this program as the child run `name`, its test `Child.<test>` alone,
// with the environment given added, in `folder` if one is given.
inline program_run run_child(const char* name, const char* test, std::vector<std::string> environment = {},
                             const std::filesystem::path& folder = {},
                             const std::filesystem::path& program = own_program()) {
    return run_program(program, {std::string("--gtest_filter=Child.") + test, std::string(child_case_argument) + name},
                       environment, folder);
}

}  // namespace test_support
