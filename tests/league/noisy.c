/* A seat program of known strength for league tests: noisy SHARE BOT [ARG...] runs the seat
 * program BOT and passes its answers on, except SHARE percent of them, which it replaces by
 * a random step. Its generator has a fixed seed, so a series plays the same every time. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned long long state = 88172645463325252ULL;

static unsigned Draw(unsigned n)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return (unsigned)(state % n);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: noisy SHARE BOT [ARG...]\n");
        return 2;
    }
    const unsigned share = (unsigned)atoi(argv[1]);
    int toBot[2], fromBot[2];
    if (pipe(toBot) != 0 || pipe(fromBot) != 0) return 1;
    if (fork() == 0) {
        dup2(toBot[0], 0);
        dup2(fromBot[1], 1);
        close(toBot[1]);
        close(fromBot[0]);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    close(toBot[0]);
    close(fromBot[1]);
    FILE* bot_in = fdopen(toBot[1], "w");
    FILE* bot_out = fdopen(fromBot[0], "r");
    char line[8192];
    if (fgets(line, sizeof line, bot_out) == NULL) return 1; /* the bot's name */
    printf("Noisy %u%%\n", share);
    fflush(stdout);
    while (fgets(line, sizeof line, stdin) != NULL) {
        fputs(line, bot_in);
        fflush(bot_in);
        if (strncmp(line, "move ", 5) != 0) continue;
        char answer[64];
        if (fgets(answer, sizeof answer, bot_out) == NULL) return 1;
        if (Draw(100) < share) snprintf(answer, sizeof answer, "%u\n", 1 + Draw(4));
        fputs(answer, stdout);
        fflush(stdout);
    }
    return 0;
}
