#!/usr/bin/env python3
"""Names the frames of the call stacks a benchmark prints under VL_ALLOC_TRACE.

    VL_ALLOC_TRACE=20 build/release/bench/bench_bots_frame 2>&1 | tools/name_stacks.py build/release/bench/bench_bots_frame

Frames of the benchmark binary ("binary(+0x1234)") are named with addr2line; other lines pass through.
"""
import re
import subprocess
import sys

FRAME = re.compile(r'^(\S+)\(\+(0x[0-9a-f]+)\)')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    binary = sys.argv[1]
    name = binary.rsplit('/', 1)[-1]
    lines = sys.stdin.read().splitlines()
    offsets = sorted({m.group(2) for m in map(FRAME.match, lines) if m and m.group(1).endswith(name)})
    names = {}
    if offsets:
        out = subprocess.run(['addr2line', '-f', '-C', '-e', binary] + offsets, capture_output=True,
                             text=True, check=False).stdout.splitlines()
        names = {o: out[2 * i] for i, o in enumerate(offsets) if 2 * i < len(out)}
    for line in lines:
        m = FRAME.match(line)
        if m and m.group(2) in names:
            print('    ' + names[m.group(2)][:160])
        elif not m:
            print(line)


if __name__ == '__main__':
    main()
