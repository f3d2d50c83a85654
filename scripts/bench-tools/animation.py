#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of scripts/bench-animation.

  animation.py figures PLAYER_OUT DUMP TICKS_PER_SECOND [CYCLE_TICKS [MODULE_LOG]]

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
the sum of the durations before the last frame; and how many intervals
came out shorter than their frame's picture takes on the cable, which the
pacing never lets happen however late a frame started. Exits with 1 when a frame
never arrived or frames arrived out of order (the run broke), never
because a figure missed its goal.

jack_midi_dump -a stamps an event with the frames of the cycles it has run
so far, not with the server's frame time: a cycle it missed (one that ran
late) is missing from its count, and every interval across it comes out a
whole cycle short, whatever the sender did. When an error is half a cycle
or more, the same figures are also printed for each error less the
nearest whole number of cycles, which shows where within its cycle each
frame landed.

MODULE_LOG, for JACK, is what bench_jack_module printed: the events it
passed on to jack_midi_dump, each stamped with the server's frame time,
and for every cycle the frame time of its first frame and when its
callback ran, in microseconds of the server's clock. The figures are
printed again from the server's frame times. And as the server's frame
time may itself fall behind its clock when cycles run late, it says by how
much it did while the frames played: a callback runs late by however long
the system took to wake it, never early, so each cycle's microseconds less
its frames' time is the time the frame clock has lost so far plus that
lateness, and the least of these from a cycle on is taken as what the
frame clock had lost by then.
"""
import bisect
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


def read_cycles(path, ticks_per_second):
    """(first frames, microseconds lost by each cycle's start) in order."""
    frames, offsets = [], []
    with open(path) as log:
        for text in log:
            parts = text.split()
            if len(parts) == 3 and parts[0] == "cycle":
                frame, microseconds = int(parts[1]), int(parts[2])
                frames.append(frame)
                offsets.append(microseconds - frame * 1e6 / ticks_per_second)
    lost = offsets[:]
    for i in range(len(lost) - 2, -1, -1):
        lost[i] = min(lost[i], lost[i + 1])
    return frames, [value - lost[0] for value in lost] if lost else []


def percentile(sorted_values, fraction):
    # The nearest rank: the smallest value that at least this fraction of
    # the values do not exceed.
    rank = max(1, -(-len(sorted_values) * fraction // 1))
    return sorted_values[int(rank) - 1]


def verdict(value, goal):
    return f"goal <= {goal:g} ms: {'met' if value <= goal else 'MISSED'}"


def report_lost(sent, arrived, indent):
    if sent is not None and sent > arrived:
        # A frame whose first picture was lost starts, for these figures,
        # with its picture sent again.
        print(f"{indent}lost on the way: {sent - arrived} of the {sent} messages sent")


def frame_starts(frames, arrived):
    """Each frame's first arrival, the pictures sent again, and what broke."""
    index = {picture: i for i, (_, picture) in enumerate(frames)}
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
    broke = None
    if missing or disorder:
        broke = f"{len(missing)} frames never arrived, {disorder} out of order"
    return starts, resends, broke


def figures(player_out, dump, ticks_per_second, cycle_ticks=None, module_log=None):
    frames, summary = read_plan(player_out)
    ms = lambda ticks: 1000.0 * ticks / ticks_per_second
    if len({picture for _, picture in frames}) != len(frames):
        print("animation.py: two frames have the same picture", file=sys.stderr)
        return 1
    starts, resends, broke = frame_starts(frames, read_dump(dump))
    for line in summary:
        print(f"player: {line}")
    print(f"arrived: {len(starts)} of {len(frames)} frames' pictures, {resends} pictures sent "
          f"again while long frames lasted")
    sent = re.search(r"(\d+) messages", " ".join(summary))
    sent = int(sent.group(1)) if sent else None
    report_lost(sent, len(starts) + resends, "")
    if broke:
        print(f"animation.py: {broke}", file=sys.stderr)
        return 1
    print_figures(frames, starts, ms, cycle_ticks)
    if not module_log:
        return 0

    starts, resends, broke = frame_starts(frames, read_dump(module_log))
    log_frames, lost = read_cycles(module_log, ticks_per_second)
    if broke or not log_frames:
        print(f"animation.py: the module's log: {broke or 'no cycles'}", file=sys.stderr)
        return 1
    print("by the server's frame time, at the module that passed them on:")
    report_lost(sent, len(starts) + resends, "  ")
    print_figures(frames, starts, ms, None, "  ")

    def lost_by(time):
        return lost[max(bisect.bisect_right(log_frames, time) - 1, 0)] / 1000.0

    print(f"  the server's frame clock fell behind its clock by "
          f"{lost_by(starts[len(frames) - 1]) - lost_by(starts[0]):.3f} ms while the frames "
          f"played")
    return 0


def print_figures(frames, starts, ms, cycle_ticks, indent=""):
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
    late = sum(e > 1e-9 for e in errors)
    print(f"{indent}intervals: {len(errors)}, from {min(d for d, _ in frames)} to "
          f"{max(d for d, _ in frames)} ms, {asked / 1000:.3f} s in all")
    print(f"{indent}  error, median    {median:7.3f} ms")
    print(f"{indent}  error, 99th pct  {p99:7.3f} ms   {verdict(p99, GOAL_P99_MS)}")
    print(f"{indent}  error, largest   {largest:7.3f} ms   {verdict(largest, GOAL_LARGEST_MS)}"
          f"  (frame {worst}, {frames[worst][0]} ms asked, {errors[worst]:+.3f} ms)")
    print(f"{indent}  drift at the end {drift:+7.3f} ms   {verdict(abs(drift), GOAL_DRIFT_MS)}")
    # A frame cut by a late start of the next one, but never below what its
    # picture takes on the cable (the bench's frames have no letters).
    cut = sum(ms(starts[i + 1] - starts[i]) < 0.32 * len(frames[i][1]) - 1e-9
              for i in range(len(frames) - 1))
    print(f"{indent}  intervals shorter than their picture's cable time: {cut}")
    exact = sum(abs(e) <= 1e-9 for e in errors)
    print(f"{indent}  intervals longer than asked: {late}, shorter: {len(errors) - late - exact}, "
          f"exact to the tick: {exact}")
    if cycle_ticks:
        cycle = ms(cycle_ticks)
        whole = [round(e / cycle) for e in errors]
        if any(whole):
            within = sorted(abs(e - n * cycle) for e, n in zip(errors, whole))
            print(f"{indent}  {sum(n != 0 for n in whole)} intervals off by whole cycles "
                  f"({sum(whole)} cycles in all; {cycle:.3f} ms each); less those, the error:")
            print(f"{indent}    median {percentile(within, 0.5):.3f} ms, 99th pct "
                  f"{percentile(within, 0.99):.3f} ms, largest {within[-1]:.3f} ms")


def main(argv):
    if len(argv) in (5, 6, 7) and argv[1] == "figures":
        return figures(argv[2], argv[3], float(argv[4]),
                       float(argv[5]) if len(argv) >= 6 else None,
                       argv[6] if len(argv) == 7 else None)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
