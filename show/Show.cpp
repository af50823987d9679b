#include "show/Show.h"

#include <string>

#include "show/Screenshots.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "screen/ResultsScreen.h"
#include "sound/HostName.h"
#include "sound/Sound.h"

namespace {

int MusicHandle = 0;

// Real time given to the music's end in each round of the final logo's wait:
// short, since keys are not read meanwhile.
constexpr int MusicWaitMs = 100;

// Full-screen pictures of the show take 200 registers from 50 upward.
void ShowFullScreen(const std::string& file, int wait)
{
    DrawPictureFile(file, 0, 0, 200, 50, -1);
    Pause(wait);
    FillScreen(0);
    Pause(500);
}

} // namespace

bool HoldForMusic(int handle)
{
    while (MP3IsPlaying(handle)) {
        if (Pause(300)) return true;
        // The music plays in real time, also when the show's clock is
        // virtual and its pauses take none: a short real wait for the track's
        // end keeps this loop from asking the sound server without pause.
        MP3WaitEnd(handle, MusicWaitMs);
    }
    return false;
}

void SoundSetUp()
{
    MP3Init();
    MP3HostName(ShortString("")); // the default sound server
}

void Intro()
{
    Pause(1000);
    ShowFullScreen("pcx/warning.pcx", 5000);
    DrawPictureFile("pcx/provedbyQX.pcx", 180, 194, 200, 50, 0);
    Pause(3000);
    FillScreen(0);
    Pause(500);

    MP3Frequency(44100);
    MusicHandle = MP3Play("music/music.mp3", 127, 127, 7);
    Pause(1000);
    for (int i = 1; i <= 4; ++i) ShowFullScreen("pcx/inoutro/intro_" + std::to_string(i) + ".pcx", 3000);
    FillScreen(0);

    // The logo zooms in over itself; its palette alternates between registers 50 and 150
    // so that a new frame never recolours the one still on screen.
    static constexpr int Sizes[] = {5, 10, 20, 30, 40, 60, 80, 100, 150, 200, 250, 300};
    int first = 50;
    for (int size : Sizes) {
        DrawPictureFile("pcx/logo/logo" + std::to_string(size) + ".pcx", 0, 0, 100, first, -1);
        Pause(300);
        first = first == 50 ? 150 : 50;
    }
    SaveShowScreenshot("intro.png");
    Pause(5000);
    FillScreen(0);
}

void Outro()
{
    WipeToColour(0);
    for (int v = 15; v >= 0; --v) MP3Volume(MusicHandle, v * 8, v * 8);
    MP3Stop(MusicHandle);
    MusicHandle = MP3Play("music/outro.mp3", 127, 127, 7);

    ShowResults();
    FillScreen(0);
    for (int i = 1; i <= 8; ++i) ShowFullScreen("pcx/inoutro/outro_" + std::to_string(i) + ".pcx", 7000);

    ShowPictureFile("pcx/zvblogo.pcx", 20, 100);
    HoldForMusic(MusicHandle);
    MP3Stop(MusicHandle);
}
