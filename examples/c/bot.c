/* Beanpicker, an outside bot for arena in plain C (C99, standard library only).
 * It walks to the nearest good bean it can see, keeps away from hunters and bad beans, and
 * otherwise wanders along corridors. Build: cc -O2 -o beanpicker examples/c/bot.c */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { WALL = 0x1, HUNTER = 0x2, GOOD = 0x10 | 0x20 | 0x40 | 0x100, BAD = 0x80 | 0x200 | 0x400 };
static const int DX[5] = {0, 0, 1, 0, -1}, DY[5] = {0, -1, 0, 1, 0}; /* by move code 1..4 */
static long cells[25];                                               /* row by row from the top */

static long cell(int dx, int dy)
{
    return dx < -2 || dx > 2 || dy < -2 || dy > 2 ? 0 : cells[(dy + 2) * 5 + dx + 2];
}

/* A hunter on the cell or next to it could catch us there. */
static int unsafe(int dx, int dy)
{
    int m, hunter = cell(dx, dy) & HUNTER;
    for (m = 1; m <= 4; ++m) hunter |= cell(dx + DX[m], dy + DY[m]) & HUNTER;
    return hunter;
}

static int open_step(int m, int avoid_bad)
{
    long w = cell(DX[m], DY[m]);
    return !(w & WALL) && !unsafe(DX[m], DY[m]) && !(avoid_bad && (w & BAD));
}

/* First step of a shortest safe path to a good bean in the window, or 0. */
static int nearest_bean(void)
{
    int qx[100], qy[100], qfirst[100], head = 0, tail = 0, seen[5][5] = {{0}}, m;
    for (m = 1; m <= 4; ++m) qx[tail] = DX[m], qy[tail] = DY[m], qfirst[tail++] = m;
    seen[2][2] = 1;
    while (head < tail) {
        int x = qx[head], y = qy[head], first = qfirst[head++];
        long w = cell(x, y);
        if (x < -2 || x > 2 || y < -2 || y > 2 || seen[x + 2][y + 2]) continue;
        seen[x + 2][y + 2] = 1;
        if ((w & (WALL | BAD)) || unsafe(x, y)) continue;
        if (w & GOOD) return first;
        for (m = 1; m <= 4 && tail < 100; ++m) qx[tail] = x + DX[m], qy[tail] = y + DY[m], qfirst[tail++] = first;
    }
    return 0;
}

/* Keep going; at a wall turn right, then left, and go back only from a dead end. */
static int wander(int heading)
{
    int pass, k;
    for (pass = 1; pass >= 0; --pass)
        for (k = 0; k < 4; ++k) {
            int m = (heading - 1 + (k == 0 ? 0 : k == 1 ? 1 : k == 2 ? 3 : 2)) % 4 + 1;
            if (open_step(m, pass)) return m;
        }
    return 0;
}

int main(void)
{
    char line[4096];
    int heading = 2;
    printf("Beanpicker (C)\n");
    fflush(stdout);
    while (fgets(line, sizeof line, stdin)) {
        if (strncmp(line, "init ", 5) == 0) heading = 2;
        if (strncmp(line, "move ", 5) == 0) {
            char *p = line + 5;
            int i, move;
            strtol(p, &p, 10); /* X */
            strtol(p, &p, 10); /* Y */
            for (i = 0; i < 25; ++i) cells[i] = strtol(p, &p, 10);
            move = nearest_bean();
            if (move == 0) move = wander(heading);
            if (move != 0) heading = move;
            printf("%d\n", move);
            fflush(stdout);
        }
    }
    return 0;
}
