#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The song and the mido figures of scripts/bench-midi-read.

  midi_song.py make FILE
      writes a Standard MIDI File of format 1, 480 ticks a quarter, 16
      tracks, about 2 MB and 200,000 events, always the same (a fixed seed):
        track 1   the conductor: tempo changes, time signatures, markers,
                  and the 500 display messages (XG bitmaps and letters, 56
                  and up to 40 bytes), one every few beats
        tracks 2-16  a channel each: notes (on, and off as a note on of
                  velocity 0, in running status as sequencers write them),
                  controllers, pitch bends, program changes, some short XG
                  parameter changes and lyrics
      It prints the file's size and its count of events (end of track
      events included).

  midi_song.py time FILE RUNS
      reads FILE with mido RUNS times and prints the median in milliseconds.
"""
import random
import statistics
import struct
import sys
import time

DIVISION = 480
TRACKS = 16
DISPLAY_MESSAGES = 500
EVENTS_A_TRACK = 13_300  # channel tracks; with the conductor about 200,000


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def chunk(kind, data):
    return kind + struct.pack(">I", len(data)) + data


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


def sysex(message):
    # F0, the length of what follows it, the rest with its F7.
    return bytes([0xF0]) + vlq(len(message) - 1) + message[1:]


def bitmap(rng):
    data = [rng.randrange(0x80) for _ in range(32)] + [rng.randrange(4) << 5 for _ in range(16)]
    return bytes([0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00] + data + [0xF7])


def letters(rng):
    text = bytes(rng.randrange(0x20, 0x7F) for _ in range(rng.randrange(1, 33)))
    return bytes([0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00]) + text + bytes([0xF7])


def conductor(rng, length):
    """Events as (tick, bytes); the display messages spread over the song."""
    events = [(0, meta(0x58, bytes([4, 2, 24, 8])))]
    for i in range(60):
        tick = i * length // 60
        tempo = rng.randrange(300_000, 900_000)
        events.append((tick, meta(0x51, tempo.to_bytes(3, "big"))))
        events.append((tick, meta(0x06, b"Section %d" % i)))
    for i in range(DISPLAY_MESSAGES):
        tick = (i + 1) * length // (DISPLAY_MESSAGES + 1)
        events.append((tick, sysex(bitmap(rng) if i % 3 else letters(rng))))
    return events


def channel_track(rng, channel):
    """(events, last tick): channel messages and a few others, as bytes
    after their delta time; running status where a sequencer would use it."""
    events = []
    tick = 0
    running = None
    notes = []
    while len(events) < EVENTS_A_TRACK:
        tick += rng.choice((0, 0, 30, 60, 120, 240, 480))
        roll = rng.random()
        if roll < 0.62:
            if notes and (len(notes) > 4 or rng.random() < 0.5):
                status, data = 0x90 | channel, bytes([notes.pop(0), 0])
            else:
                key = rng.randrange(24, 108)
                notes.append(key)
                status, data = 0x90 | channel, bytes([key, rng.randrange(1, 128)])
        elif roll < 0.82:
            status = 0xB0 | channel
            data = bytes([rng.choice((1, 7, 10, 11, 64, 91, 93)), rng.randrange(128)])
        elif roll < 0.90:
            status, data = 0xE0 | channel, bytes([rng.randrange(128), rng.randrange(128)])
        elif roll < 0.91:
            status, data = 0xC0 | channel, bytes([rng.randrange(128)])
        elif roll < 0.93:
            # An XG part parameter change.
            events.append((tick, sysex(bytes([0xF0, 0x43, 0x10, 0x4C, 0x08, channel,
                                              rng.randrange(0x01, 0x20), rng.randrange(128),
                                              0xF7]))))
            running = None  # system exclusive and meta events end running status
            continue
        else:
            # A line of lyrics, shorter than 128 bytes (a length of one
            # byte), as the song has always been written.
            events.append((tick, meta(0x05, bytes(rng.randrange(0x61, 0x7B)
                                                  for _ in range(rng.randrange(40, 128))))))
            running = None
            continue
        events.append((tick, (b"" if status == running else bytes([status])) + data))
        running = status
    return events, tick


def track_bytes(events):
    data = bytearray()
    last = 0
    for tick, body in events:
        data += vlq(tick - last) + body
        last = tick
    data += b"\x00" + meta(0x2F, b"")
    return chunk(b"MTrk", bytes(data))


def make(path):
    rng = random.Random(2126)
    channel_tracks = [channel_track(rng, channel % 16) for channel in range(TRACKS - 1)]
    length = max(last for _, last in channel_tracks)
    head = conductor(rng, length)
    head.sort(key=lambda event: event[0])
    song = chunk(b"MThd", struct.pack(">HHH", 1, TRACKS, DIVISION)) + track_bytes(head)
    for events, _ in channel_tracks:
        song += track_bytes(events)
    with open(path, "wb") as out:
        out.write(song)
    events = len(head) + sum(len(events) for events, _ in channel_tracks) + TRACKS
    print("song: %d bytes, %d tracks, %d events, %d display messages"
          % (len(song), TRACKS, events, DISPLAY_MESSAGES))


def time_mido(path, runs):
    import mido
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        mido.MidiFile(path)
        times.append((time.perf_counter() - start) * 1000)
    print("%.3f" % statistics.median(times))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "time":
        time_mido(sys.argv[2], int(sys.argv[3]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
