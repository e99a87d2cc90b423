// casino-render-music: renders every piece of a music file (Synth.hpp) to
// <out folder>/<piece name>.wav. Run by the build; exits 1 with the reason on
// a bad file, so a broken piece fails the build instead of playing a tone.
#include <iostream>

#include "engine/audio/Synth.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: casino-render-music MUSIC_FILE OUT_FOLDER\n";
        return 2;
    }
    std::string error;
    auto pieces = engine::Synth::Load(argv[1], &error);
    if (!pieces) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    for (auto& piece : *pieces) {
        auto samples = engine::Synth::Render(piece);
        auto file = std::filesystem::path(argv[2]) / (piece.name + ".wav");
        if (!engine::Synth::WriteWave(file, samples, engine::Synth::kSampleRate, &error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    return 0;
}
