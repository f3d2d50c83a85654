#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of scripts/bench-animation.

  animation.py figures PLAYER_OUT DUMP TICKS_PER_SECOND [CYCLE_TICKS]

PLAYER_OUT is what bench_animation_play printed: one line a frame,
"frame INDEX DURATION_MS PICTURE_HEX", then its own summary. DUMP is the
receiver's output, one event a line, "TIME: HEX BYTES" (jack_midi_dump -a,
TIME in frames; the ALSA receiver, TIME in microseconds), with
TICKS_PER_SECOND units of TIME in a second. CYCLE_TICKS, for JACK, is a
cycle's length in frames.

Each frame's picture is a picture of its own, so every arrival tells its
frame. A frame starts with the first arrival of its picture; a later one
(the picture sent again while a long frame lasts) is skipped. For the
intervals between consecutive frame starts against the durations asked it
prints the median, the 99th percentile and the largest absolute error, and
the drift at the end: the last frame's start minus the first's, against
the sum of the durations before the last frame. Exits with 1 when a frame
never arrived or frames arrived out of order (the run broke), never
because a figure missed its goal.

A JACK server whose cycles run late drops them from its frame clock, the
receiver's time: every interval across such a cycle comes out a whole
number of cycles short, whatever the sender did. When an error is half a
cycle or more, the same figures are also printed for each error less the
nearest whole number of cycles, which shows where within its cycle each
frame landed.
"""
import re
import sys

GOAL_P99_MS = 0.5
GOAL_LARGEST_MS = 1.0
GOAL_DRIFT_MS = 1.0


def read_plan(path):
    frames = []  # (duration in ms, picture bytes)
    summary = []
    with open(path) as f:
        for text in f:
            parts = text.split(maxsplit=3)
            if len(parts) == 4 and parts[0] == "frame":
                assert int(parts[1]) == len(frames), "frames out of order in the player's output"
                frames.append((int(parts[2]), bytes.fromhex(parts[3])))
            elif text.strip():
                summary.append(text.rstrip())
    return frames, summary


def read_dump(path):
    line = re.compile(r"^\s*(\d+):((?: [0-9a-f]{2})+)")
    arrived = []
    with open(path) as dump:
        for text in dump:
            match = line.match(text)
            if match:
                arrived.append((int(match.group(1)), bytes.fromhex(match.group(2))))
    return arrived


def percentile(sorted_values, fraction):
    # The nearest rank: the smallest value that at least this fraction of
    # the values do not exceed.
    rank = max(1, -(-len(sorted_values) * fraction // 1))
    return sorted_values[int(rank) - 1]


def verdict(value, goal):
    return f"goal <= {goal:g} ms: {'met' if value <= goal else 'MISSED'}"


def figures(player_out, dump, ticks_per_second, cycle_ticks=None):
    frames, summary = read_plan(player_out)
    arrived = read_dump(dump)
    ms = lambda ticks: 1000.0 * ticks / ticks_per_second
    index = {picture: i for i, (_, picture) in enumerate(frames)}
    if len(index) != len(frames):
        print("animation.py: two frames have the same picture", file=sys.stderr)
        return 1

    starts = {}
    resends = 0
    previous = -1
    disorder = 0
    for time, message in arrived:
        frame = index.get(message)
        if frame is None:
            continue
        if frame in starts:
            resends += 1
            continue
        if frame < previous:
            disorder += 1
        previous = frame
        starts[frame] = time
    missing = [i for i in range(len(frames)) if i not in starts]
    for line in summary:
        print(f"player: {line}")
    print(f"arrived: {len(starts)} of {len(frames)} frames' pictures, {resends} pictures sent "
          f"again while long frames lasted")
    if missing or disorder:
        print(f"animation.py: {len(missing)} frames never arrived, {disorder} out of order",
              file=sys.stderr)
        return 1

    errors = []
    for i in range(len(frames) - 1):
        interval = ms(starts[i + 1] - starts[i])
        errors.append(interval - frames[i][0])
    absolute = sorted(abs(e) for e in errors)
    median = percentile(absolute, 0.5)
    p99 = percentile(absolute, 0.99)
    largest = absolute[-1]
    worst = max(range(len(errors)), key=lambda i: abs(errors[i]))
    asked = sum(d for d, _ in frames[:-1])
    drift = ms(starts[len(frames) - 1] - starts[0]) - asked
    late = sum(e > 0 for e in errors)
    print(f"intervals: {len(errors)}, from {min(d for d, _ in frames)} to "
          f"{max(d for d, _ in frames)} ms, {asked / 1000:.3f} s in all")
    print(f"  error, median    {median:7.3f} ms")
    print(f"  error, 99th pct  {p99:7.3f} ms   {verdict(p99, GOAL_P99_MS)}")
    print(f"  error, largest   {largest:7.3f} ms   {verdict(largest, GOAL_LARGEST_MS)}"
          f"  (frame {worst}, {frames[worst][0]} ms asked, {errors[worst]:+.3f} ms)")
    print(f"  drift at the end {drift:+7.3f} ms   {verdict(abs(drift), GOAL_DRIFT_MS)}")
    exact = sum(e == 0 for e in errors)
    print(f"  intervals longer than asked: {late}, shorter: {len(errors) - late - exact}, "
          f"exact to the tick: {exact}")
    if cycle_ticks:
        cycle = ms(cycle_ticks)
        whole = [round(e / cycle) for e in errors]
        if any(whole):
            within = sorted(abs(e - n * cycle) for e, n in zip(errors, whole))
            print(f"  {sum(n != 0 for n in whole)} intervals off by whole cycles "
                  f"({sum(whole)} cycles in all; {cycle:.3f} ms each); less those, the error:")
            print(f"    median {percentile(within, 0.5):.3f} ms, 99th pct "
                  f"{percentile(within, 0.99):.3f} ms, largest {within[-1]:.3f} ms")
    return 0


def main(argv):
    if len(argv) in (5, 6) and argv[1] == "figures":
        return figures(argv[2], argv[3], float(argv[4]), float(argv[5]) if len(argv) == 6 else None)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
