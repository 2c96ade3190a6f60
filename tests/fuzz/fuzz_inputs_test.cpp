// Every seed of the fuzzers and every input that ever gave a finding, run
// through the fuzzers' own checks in the ordinary builds (and so under the
// ASan+UBSan build of make test too).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cube_reader_checks.hpp"
#include "picture_checks.hpp"

namespace {

namespace fs = std::filesystem;

struct fuzz_target {
    const char* name;
    std::string (*finding_for)(const uint8_t*, size_t);
};

[[maybe_unused]] void PrintTo(const fuzz_target& t, std::ostream* os) { *os << t.name; }

class FuzzInputs : public ::testing::TestWithParam<fuzz_target> {};

TEST_P(FuzzInputs, SeedsAndPastFindingsPassTheFuzzersChecks) {
    const fuzz_target& target = GetParam();
    int inputs = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(ZARVO_SOURCE_DIR) / "fuzz" / folder / target.name;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(target.finding_for(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs found for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(fuzz_target{"cube_reader", fuzz_checks::cube_reader::finding_for},
                                           fuzz_target{"picture", fuzz_checks::picture::finding_for}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
