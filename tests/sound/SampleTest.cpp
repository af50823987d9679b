// WAV files into the server's sample cache, and playing them from there.
#include "tests/sound/SoundTest.h"
#include "sound/SoundServer.h"
#include "tests/sound/TestAudio.h"

#include <filesystem>

using SampleTest = SoundTest;

namespace {

// The server lists a sample under its encoded name, so the path is wrapped and encoded again here
// before comparing. Each call asks the server anew, so the result is the cache's state at that
// moment.
std::optional<TProbeSample> CachedSample(const std::string& path)
{
    for (const TProbeSample& s : ProbeSamples()) {
        if (s.Name == ServerSampleName("Sample[" + path + "]")) return s;
    }
    return std::nullopt;
}

// The bits per sample follow from the frame size: 4 bytes over 2 channels give 16, 3 bytes over 1
// channel give 24.
TWavSpec Spec(int channels, std::uint32_t rate, int blockAlign)
{
    TWavSpec spec;
    spec.Channels = channels;
    spec.Rate = rate;
    spec.BlockAlign = blockAlign;
    spec.BitsField = blockAlign * 8 / channels;
    return spec;
}

} // namespace

TEST_F(SampleTest, FormatAndRateOfTheFileReachTheCache)
{
    // Speed scales the cached rate, not the data: 22050 at 0.5 is cached as 11025, and 22051 at
    // 0.5 gives 11025.5, cut to 11025.
    struct TCase {
        const char* Name;
        TWavSpec Wav;
        double Speed;
        const char* Format;
        int Channels;
        std::uint32_t Rate;
    } cases[] = {
        {"stereo16", Spec(2, 22050, 4), 1.0, "s16le", 2, 22050},
        {"mono8", Spec(1, 11025, 1), 1.0, "u8", 1, 11025},
        {"half speed", Spec(2, 22050, 4), 0.5, "s16le", 2, 11025},
        {"half speed rounded down", Spec(1, 22051, 2), 0.5, "s16le", 1, 11025},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder + "/" + c.Name + ".wav";
        // The whole file's length; the 36 bytes taken off below are the 12-byte RIFF header, the
        // format chunk's 8-byte header and its 16 bytes.
        const long size = WriteWav(path, c.Wav);
        const int id = WAVLoad(path.c_str(), c.Speed);
        EXPECT_GT(id, 0);
        const auto sample = CachedSample(path);
        // Must stop the test here, since the lines below dereference the optional.
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->Format, c.Format);
        EXPECT_EQ(sample->Channels, c.Channels);
        EXPECT_EQ(sample->Rate, c.Rate);
        // Everything after the 16-byte format chunk, the data chunk's header included.
        EXPECT_EQ(static_cast<long>(sample->Bytes), size - 36);
    }
}

TEST_F(SampleTest, UnusableFilesAreRefused)
{
    struct TCase {
        const char* Name;
        TWavSpec Wav;
    } cases[] = {
        {"format chunk over 1000 bytes", [] { TWavSpec s; s.FormatLength = 1001; return s; }()},
        {"not PCM", [] { TWavSpec s; s.FormatTag = 3; return s; }()},
        {"three channels", Spec(3, 22050, 6)},
        {"24-bit mono", Spec(1, 22050, 3)},
        {"24-bit stereo", Spec(2, 22050, 6)},
    };
    // Counted before the loads and compared at the end, so a refused file that still left an entry
    // in the cache is noticed.
    const std::size_t cached = ProbeSamples().size();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder + "/" + c.Name + ".wav";
        WriteWav(path, c.Wav);
        EXPECT_EQ(WAVLoad(path.c_str(), 1.0), -1);
    }
    const std::string cut = folder + "/cut.wav";
    WriteWav(cut, TWavSpec{});
    // 30 bytes hold the RIFF header (12), the format chunk's header (8) and only 10 of its 16
    // bytes.
    std::filesystem::resize_file(cut, 30);
    EXPECT_EQ(WAVLoad(cut.c_str(), 1.0), -1) << "format chunk cut short";
    EXPECT_EQ(WAVLoad((folder + "/missing.wav").c_str(), 1.0), -1);
    EXPECT_EQ(ProbeSamples().size(), cached);
}

TEST_F(SampleTest, PathLongerThanTheNameBufferIsRefused)
{
    // "Sample[" + path + "]" must fit in 99 characters: paths up to 91.
    const std::string start = folder + "/";
    // The filler makes up for the folder's length: a start of 30 characters gets 57 letters, and
    // with the 4 of ".wav" that is 91. The start must not exceed 87 characters, or the unsigned
    // subtraction wraps.
    const std::string fits = start + std::string(91 - start.size() - 4, 'a') + ".wav";
    const std::string tooLong = start + std::string(92 - start.size() - 4, 'b') + ".wav";
    ASSERT_EQ(fits.size(), 91u);
    const std::size_t cached = ProbeSamples().size();
    WriteWav(fits, TWavSpec{});
    WriteWav(tooLong, TWavSpec{});
    EXPECT_GT(WAVLoad(fits.c_str(), 1.0), 0);
    EXPECT_TRUE(CachedSample(fits));
    EXPECT_EQ(WAVLoad(tooLong.c_str(), 1.0), -1);
    EXPECT_EQ(ProbeSamples().size(), cached + 1);
}

TEST_F(SampleTest, NoServerNoSample)
{
    const std::string path = folder + "/tone.wav";
    WriteWav(path, TWavSpec{});
    // No server listens at this address, so the load fails although the file itself is good.
    MP3Host(("unix:" + folder + "/nothing-here").c_str());
    EXPECT_EQ(WAVLoad(path.c_str(), 1.0), -1);
    EXPECT_EQ(SamplePlay(1, 256, 256), 0) << "sample operations report nothing";
}

TEST_F(SampleTest, CachedSamplePlaysStopsAndIsRemoved)
{
    // Long enough to be seen playing however late a busy machine lets the test look; it is
    // stopped long before its end.
    const std::string path = folder + "/ten seconds.wav";
    TWavSpec wav = Spec(2, 44100, 4);
    // Ten seconds of 4-byte frames at 44100 Hz, 1764000 bytes.
    wav.DataBytes = 10 * 44100 * 4;
    WriteWav(path, wav);
    const int id = WAVLoad(path.c_str(), 1.0);
    ASSERT_GT(id, 0);
    const std::string name = "Sample[" + path + "]";

    // One volume for all channels: the louder side's.
    EXPECT_EQ(SamplePlay(id, 64, 128), 0);
    // The stream may show up a little after the call returns, so the list is polled. This has to
    // be an ASSERT, as the next check dereferences the stream found.
    ASSERT_TRUE(Eventually([&] { return Listed(name); }));
    EXPECT_EQ(FindStream(ProbeStreams(), name)->Volume,
              (std::vector<std::uint32_t>{ExpectedVolume(128), ExpectedVolume(128)}));
    EXPECT_EQ(SampleStop(id), 0);
    // With ten seconds of sound, the stream can vanish this early only because it was stopped, not
    // because it ran out.
    EXPECT_TRUE(Eventually([&] { return !Listed(name); }));

    EXPECT_EQ(SampleLoop(id, 256, 256), 0);
    EXPECT_TRUE(Eventually([&] { return Listed(name); }));
    EXPECT_EQ(SampleStop(id), 0);
    EXPECT_TRUE(Eventually([&] { return !Listed(name); }));

    EXPECT_EQ(SampleUnload(id), 0);
    // Checked once, without polling: the sample has to be gone by the time SampleUnload returns.
    EXPECT_FALSE(CachedSample(path));
    EXPECT_EQ(SamplePlay(id, 256, 256), 0) << "an unloaded id is ignored";
    EXPECT_FALSE(Listed(name));
}

TEST_F(SampleTest, PartFrameAtTheEndIsDropped)
{
    // 4098 data bytes and the 8-byte data header: 4106 bytes, not whole
    // 4-byte frames; the server takes whole frames only.
    const std::string path = folder + "/odd.wav";
    TWavSpec wav = Spec(2, 22050, 4);
    wav.DataBytes = 4098;
    WriteWav(path, wav);
    EXPECT_GT(WAVLoad(path.c_str(), 1.0), 0);
    const auto sample = CachedSample(path);
    ASSERT_TRUE(sample);
    // 4106 bytes are 1026 whole frames and 2 bytes over; 1026 * 4 = 4104.
    EXPECT_EQ(sample->Bytes, 4104u);
}
