// The server layer's playback stream on its own.
#include "sound/SoundServer.h"
#include "tests/sound/SoundTest.h"

#include <vector>

using StreamTest = SoundTest;

TEST_F(StreamTest, PiecesEndingInsideFramesAreAllTaken)
{
    // Pipe reads end anywhere; the stream takes whole 4-byte frames only.
    TServerStream* stream = ServerPlayStream(0x1021, 44100, nullptr, "pieces");
    ASSERT_NE(stream, nullptr);
    std::vector<unsigned char> audio(4096, 0);
    for (std::size_t piece : {1u, 3u, 4093u, 2u, 4096u, 5u, 7u}) {
        EXPECT_TRUE(ServerStreamWrite(stream, audio.data(), piece)) << piece << " bytes";
    }
    EXPECT_TRUE(Listed("pieces"));
    ServerStreamClose(stream, true);
    EXPECT_FALSE(Listed("pieces"));
}

TEST_F(StreamTest, NoServerNoStream)
{
    const std::string dead = "unix:" + folder + "/nothing-here";
    EXPECT_EQ(ServerPlayStream(0x1021, 44100, dead.c_str(), "absent"), nullptr);
    EXPECT_EQ(ServerOpen(dead.c_str()), nullptr);
    EXPECT_FALSE(ServerStreamWrite(nullptr, "x", 1)) << "writes to no stream go nowhere";
}
