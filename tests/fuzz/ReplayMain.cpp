// Without libFuzzer (no clang on the machine): every file of the folders named on the command line
// (or every file named) goes through the target once, still under the sanitizers, so the corpus
// stays a regression suite. Options in libFuzzer's "-name=value" form are ignored.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
void Run(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-", 0) == 0) continue;
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (auto& entry : std::filesystem::directory_iterator(arg, ec))
                if (entry.is_regular_file()) Run(entry.path()), ++runs;
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            Run(arg), ++runs;
        }
    }
    std::printf("replayed %zu inputs\n", runs);
    return 0;
}
