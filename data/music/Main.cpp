// musicsynth: renders one of the show's pieces to a WAV file for the MP3 encoder.
//   musicsynth game|outro OUT.wav

#include <cstdio>
#include <string>

#include "data/music/Synth.h"
#include "data/music/Tracks.h"
#include "data/music/Wave.h"

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    if (argc != 3 || (which != "game" && which != "outro")) {
        std::fprintf(stderr, "usage: musicsynth game|outro OUT.wav\n");
        return 1;
    }
    const music::TSong song = which == "game" ? music::ComposeGameTrack() : music::ComposeOutroTrack();
    const music::TStereo sound = music::RenderSong(song, 3.0);
    if (!music::WriteWave(argv[2], sound)) {
        std::fprintf(stderr, "musicsynth: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
