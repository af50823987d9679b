// Keys from standard input: terminal bytes through the key filter, and a pipe.
#include <fcntl.h>
#include <unistd.h>

#include "screen/KeyFilter.h"
#include "tests/screen/ScreenFixture.h"

TEST(KeyFilterTest, TerminalBytesBecomeConsoleKeys)
{
    const std::pair<std::string, std::string> cases[] = {
        {"q", "q"},
        {"Q\r", "Q\r"},
        {"\x7f", "\x08"},            // Delete key is Backspace
        {"\x1b[A", ""},              // cursor up
        {"\x1bOP", ""},              // F1
        {"\x1b[15~x", "x"},          // F5, then a key
        {"\x1b[1;5C", ""},           // ctrl+right, parameters before the final byte
        {"\x1b", "\x1b"},            // Escape alone, nothing after it
        {"\x1bx", "\x1bx"},          // Escape, then a key
        {"\x1b\x1b[B", "\x1b"},      // Escape, then cursor down
    };
    for (const auto& [bytes, keys] : cases) {
        TKeyFilter filter;
        std::string out;
        for (char c : bytes) filter.Feed(static_cast<unsigned char>(c), out);
        filter.Flush(out);
        EXPECT_EQ(out, keys) << testing::PrintToString(bytes);
    }
}

// Standard input replaced by a pipe for the length of a test.
class PipeKeysTest : public ScreenTest {
protected:
    void SetUp() override
    {
        savedStdin = dup(STDIN_FILENO);
        ASSERT_EQ(pipe(ends), 0);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        ScreenTest::SetUp();
        CloseScreen();
        UseStandardInputKeys(true);
        OpenScreen();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        UseStandardInputKeys(false);
        if (ends[1] >= 0) close(ends[1]);
        dup2(savedStdin, STDIN_FILENO);
        close(savedStdin);
    }
    void Write(const std::string& s) { ASSERT_EQ(write(ends[1], s.data(), s.size()), ssize_t(s.size())); }

    int savedStdin = -1;
    int ends[2] = {-1, -1};
};

TEST_F(PipeKeysTest, EveryByteIsAKeyUntilTheEnd)
{
    EXPECT_FALSE(KeyPressed());
    Write("a\x1b[A");
    EXPECT_TRUE(KeyPressed());
    // A pipe is not a terminal: its bytes are keys as they are.
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 27);
    EXPECT_EQ(ReadKey(), '[');
    EXPECT_EQ(ReadKey(), 'A');
    close(ends[1]);
    ends[1] = -1;
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0) << "no more keys once the pipe has ended";
}
