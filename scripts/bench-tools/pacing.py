#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The file and the figures of scripts/bench-pacing.

  pacing.py make FILE [COUNT]
      writes a .syx file of COUNT messages (default 2000), a fixed mix:
        40 %  display bitmaps, 56 bytes, each a different picture
        20 %  display letters, 8 to 40 bytes (0 to 32 letters)
        the rest  short XG parameter changes, 9 bytes (a part's volume)
        two XG System Ons, at a third and at two thirds of the file
      in an order drawn from a fixed seed, so every run sends the same file.

  pacing.py figures FILE DUMP DUMP_ERRORS RATE CYCLE_FRAMES PROGRAM_ERR SECONDS
      compares what jack_midi_dump -a printed (DUMP, its standard error in
      DUMP_ERRORS) with FILE: whether every message arrived, in order, and
      how the arrival times compare with the pacing rules worked out here
      from the file alone. PROGRAM_ERR is the program's standard error (its
      "cable time" line), SECONDS how long the program ran.

The rules, as a module on a MIDI cable needs them: 320 us a byte; after a
reset (XG System On, GM System On, GS Reset) the next message starts 50 ms
after the reset's end; a GS Data Set starts 40 ms after the previous one's
end at the earliest. This file works them out on its own, so that it checks
the program's figure rather than repeating it.
"""
import random
import re
import sys

BYTE_US = 320
RESET_PAUSE_US = 50_000
GS_GAP_US = 40_000


def bitmap(rng):
    # Three strips of 16 rows; the third strip has two columns (bits 6, 5).
    data = [rng.randrange(0x80) for _ in range(32)] + [rng.randrange(4) << 5 for _ in range(16)]
    return bytes([0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00] + data + [0xF7])


def letters(rng):
    count = rng.randrange(33)
    text = [rng.randrange(0x20, 0x7F) for _ in range(count)]
    return bytes([0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00] + text + [0xF7])


def parameter(rng):
    part = rng.randrange(16)
    return bytes([0xF0, 0x43, 0x10, 0x4C, 0x08, part, 0x0B, rng.randrange(0x80), 0xF7])


XG_SYSTEM_ON = bytes([0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7])


def make(path, count):
    rng = random.Random(20240531)
    others = count - 2
    bitmaps = others * 40 // 100
    letter_count = others * 20 // 100
    kinds = ["bitmap"] * bitmaps + ["letters"] * letter_count
    kinds += ["parameter"] * (others - len(kinds))
    rng.shuffle(kinds)
    build = {"bitmap": bitmap, "letters": letters, "parameter": parameter}
    messages = [build[kind](rng) for kind in kinds]
    messages.insert(count // 3, XG_SYSTEM_ON)
    messages.insert(2 * count // 3, XG_SYSTEM_ON)
    with open(path, "wb") as out:
        out.write(b"".join(messages))
    size = sum(len(m) for m in messages)
    print(f"{count} messages, {size} bytes: {bitmaps} bitmaps, {letter_count} letter messages, "
          f"{others - bitmaps - letter_count} parameter changes, 2 XG System Ons", file=sys.stderr)


def split(data):
    messages = []
    start = None
    for i, byte in enumerate(data):
        if byte == 0xF0:
            start = i
        elif byte == 0xF7 and start is not None:
            messages.append(bytes(data[start:i + 1]))
            start = None
    return messages


def is_reset(m):
    return ((len(m) == 9 and m[1] == 0x43 and m[2] & 0xF0 == 0x10 and m[3:8] == bytes([0x4C, 0, 0, 0x7E, 0]))
            or (len(m) == 6 and m[1] == 0x7E and m[3:5] == bytes([0x09, 0x01]))
            or (len(m) == 11 and m[1] == 0x41 and m[3:10] == bytes([0x42, 0x12, 0x40, 0, 0x7F, 0, 0x41])))


def is_gs_data_set(m):
    return len(m) >= 6 and m[1] == 0x41 and m[4] == 0x12


def schedule(messages):
    """Each message's earliest start (us from the first one's), and the
    end of the last, by the rules above."""
    starts = []
    end = 0
    reset_end = None
    gs_end = None
    for m in messages:
        start = end
        if reset_end is not None:
            start = max(start, reset_end + RESET_PAUSE_US)
        if gs_end is not None and is_gs_data_set(m):
            start = max(start, gs_end + GS_GAP_US)
        starts.append(start)
        end = start + BYTE_US * len(m)
        reset_end = end if is_reset(m) else None
        if is_gs_data_set(m):
            gs_end = end
    return starts, end


def read_dump(path):
    line = re.compile(r"^\s*(\d+):((?: [0-9a-f]{2})+)")
    arrived = []
    with open(path) as dump:
        for text in dump:
            match = line.match(text)
            if match:
                arrived.append((int(match.group(1)), bytes.fromhex(match.group(2))))
    return arrived


def figures(syx, dump, dump_errors, rate, cycle_frames, program_err, seconds):
    with open(syx, "rb") as f:
        messages = split(f.read())
    arrived = read_dump(dump)
    with open(dump_errors) as f:
        full = sum("ringbuffer was full" in line for line in f)
    with open(program_err) as f:
        err = f.read()
    cycle_ms = 1000.0 * cycle_frames / rate
    ms = lambda frames: 1000.0 * frames / rate

    print(f"file: {len(messages)} messages, {sum(len(m) for m in messages)} bytes, "
          f"{sum(map(is_reset, messages))} resets, {sum(map(is_gs_data_set, messages))} GS Data Sets")
    print(f"receiver: jack_midi_dump, JACK cycles of {cycle_frames} frames at {rate} Hz "
          f"({cycle_ms:.2f} ms: every time below is known to within one cycle)")

    # Arrival, order, losses: each arrival matched to the file in order;
    # whatever is left over was lost, and an arrival that matches nothing
    # came out of order or twice. The figures below use the matched ones.
    index = {}  # file index -> frame time
    stray = 0
    i = 0
    for frame, bytes_ in arrived:
        j = i
        while j < len(messages) and messages[j] != bytes_:
            j += 1
        if j < len(messages):
            index[j] = frame
            i = j + 1
        else:
            stray += 1
    lost = [j for j in range(len(messages)) if j not in index]
    if not lost and not stray:
        print(f"arrived: all {len(messages)} messages, in order, none twice")
    else:
        where = ", ".join(f"#{j + 1} of {len(messages[j])} bytes" for j in lost[:5])
        print(f"arrived: {len(arrived)} of {len(messages)} messages; {len(lost)} lost"
              + (f" ({where}{', ...' if len(lost) > 5 else ''})" if lost else "")
              + f", {stray} out of order or twice   <-- NOT ALL ARRIVED IN ORDER")
        print("  (a JACK server without real-time scheduling drops an event when its receiver "
              "runs late: see the late cycles below)")
    if full:
        print(f"note: jack_midi_dump said {full} times that its ring buffer was full "
              f"(those events are missing from its output, not from the cable)")
    if len(index) < 2:
        print("too few messages arrived for any figure   <-- BROKEN")
        return 1

    starts, end = schedule(messages)
    first, last = min(index), max(index)
    cable_ms = lambda j: BYTE_US * len(messages[j]) / 1000.0
    # From the first message's start to the last one's end; when the first
    # or the last was lost, between those that arrived.
    measured_ms = ms(index[last] - index[first]) + cable_ms(last)
    baseline_ms = (starts[last] - starts[first]) / 1000.0 + cable_ms(last)
    bytes_ms = BYTE_US * sum(len(m) for m in messages[first:last + 1]) / 1000.0
    print()
    print(f"{'':34} {'measured':>10} {'baseline':>10}  {'ratio':>6}  goal")
    print(f"{'total time (ms)':34} {measured_ms:10.1f} {baseline_ms:10.1f}  "
          f"{measured_ms / baseline_ms:6.4f}  1.00-1.02")
    print(f"  (first arrival to last, plus the last message's own {cable_ms(last):.2f} ms;"
          f" baseline: {bytes_ms:.1f} ms of bytes at 320 us")
    print(f"   plus {baseline_ms - bytes_ms:.1f} ms of pauses after resets and between GS Data Sets)")
    print(f"{'program run, start to exit (ms)':34} {seconds * 1000.0:10.1f} {end / 1000.0:10.1f}  "
          f"{seconds * 1000.0 / (end / 1000.0):6.4f}  (includes start-up and the last drain)")

    # How far behind the rules' schedule the arrivals fell.
    lag = [ms(index[j] - index[first]) - (starts[j] - starts[first]) / 1000.0 for j in sorted(index)]
    early = min(lag)
    print(f"{'lag behind the rules (ms)':34} largest {max(lag):.1f}, at the end {lag[-1]:.1f}, "
          f"earliest {early:.1f}" + ("" if early >= -cycle_ms else "   <-- EARLIER THAN THE RULES ALLOW"))

    resets = [j for j, m in enumerate(messages) if is_reset(m) and j + 1 < len(messages)]
    pauses = [ms(index[j + 1] - index[j]) - cable_ms(j) for j in resets if j in index and j + 1 in index]
    if pauses:
        text = ", ".join(f"{p:.1f}" for p in pauses)
        print(f"{'pause after each System On (ms)':34} {text}; smallest {min(pauses):.1f}, "
              f"goal >= 50 (from the reset's end to the next start)")
    else:
        print(f"{'pause after each System On (ms)':34} n/a (no reset, or it or the next was lost)")

    gs = [j for j, m in enumerate(messages) if is_gs_data_set(m) and j in index]
    if len(gs) >= 2:
        gaps = [ms(index[b] - index[a]) - cable_ms(a) for a, b in zip(gs, gs[1:])]
        print(f"{'smallest gap between GS Data Sets':34} {min(gaps):.1f} ms, goal >= 40 (end to start)")
    else:
        print(f"{'smallest gap between GS Data Sets':34} n/a (the file has no GS Data Sets)")

    match = re.search(r"cable time: ([0-9.]+) s", err)
    if not match:
        print("the run told no cable time   <-- BROKEN")
        return 1
    told = float(match.group(1)) * 1000.0
    print(f"{'the run told its cable time (ms)':34} {told:10.1f} {end / 1000.0:10.1f}  "
          f"{told / (end / 1000.0):6.4f}  "
          + ("agrees" if abs(told - end / 1000.0) <= 0.5 else "DIFFERS") + " (to the ms it prints)")
    return 0


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 2000)
        return 0
    if len(sys.argv) == 9 and sys.argv[1] == "figures":
        a = sys.argv[2:]
        return figures(a[0], a[1], a[2], int(a[3]), int(a[4]), a[5], float(a[6]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
