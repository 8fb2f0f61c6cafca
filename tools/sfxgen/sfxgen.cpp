// Writes the game's sound clips as WAV files into the folder named on the command line.
#include <cstdio>
#include <string>

#include "Synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!sfx::WriteAll(argv[1], error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
