#!/usr/bin/env python3
"""People watching a page: CLIENTS connections, each asking for PATH once every PERIOD
seconds (its first request at a random moment of the first period) for SECONDS seconds,
over keep-alive HTTP/1.1 on loopback. Prints one line: answers, errors, median and 99th
percentile latency in milliseconds.

    readers.py PORT PATH CLIENTS PERIOD SECONDS
"""
import asyncio
import random
import sys
import time


async def reader(port, path, period, end, times, errors):
    request = f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode()
    await asyncio.sleep(random.uniform(0, period))
    streams = None
    due = time.monotonic()
    while due < end:
        try:
            if streams is None:
                streams = await asyncio.open_connection("127.0.0.1", port)
            r, w = streams
            start = time.monotonic()
            w.write(request)
            await w.drain()
            head = await r.readuntil(b"\r\n\r\n")
            status = int(head.split(b" ", 2)[1])
            length = 0
            for line in head.split(b"\r\n"):
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":", 1)[1])
            await r.readexactly(length)
            times.append(time.monotonic() - start)
            if status != 200:
                errors.append(status)
        except (OSError, asyncio.IncompleteReadError, ValueError, IndexError) as e:
            errors.append(str(e))
            streams = None
        # The next request keeps to the schedule, as a page's timer does.
        due += period
        await asyncio.sleep(max(0.0, due - time.monotonic()))
    if streams is not None:
        streams[1].close()


async def main():
    port, path, clients, period, seconds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
    end = time.monotonic() + seconds
    times, errors = [], []
    await asyncio.gather(*(reader(port, path, period, end, times, errors) for _ in range(clients)))
    times.sort()
    pick = lambda q: times[min(len(times) - 1, int(len(times) * q))] * 1000 if times else float("nan")
    print(f"{len(times)} {len(errors)} {pick(0.5):.1f} {pick(0.99):.1f}")


asyncio.run(main())
