# SPDX-License-Identifier: GPL-3.0-or-later
"""A song as mido reads it, for tests that check our MIDI files with a reader
that is not ours.

    python3 read_song_mido.py SONG.mid [TICKS_JSON SECONDS_JSON]

prints one JSON object: the file's type and ticks a quarter note, every
track as a list of [absolute tick, message] (system exclusive and channel
messages as their bytes in hex, meta messages as their type and fields), and,
through the tempo changes of the first track (500,000 microseconds a
quarter until the first), the seconds of each tick in TICKS_JSON and the
tick, with its fraction, of each time in SECONDS_JSON (JSON lists).
"""
import json
import sys

import mido


def message_text(message):
    if message.is_meta:
        fields = {k: v for k, v in message.dict().items() if k not in ("type", "time")}
        return "meta %s %s" % (message.type, json.dumps(fields, sort_keys=True))
    return " ".join("%02X" % b for b in message.bytes())


def main():
    song = mido.MidiFile(sys.argv[1])
    tracks = []
    for track in song.tracks:
        tick = 0
        events = []
        for message in track:
            tick += message.time
            events.append([tick, message_text(message)])
        tracks.append(events)

    # The tempo map: (tick, seconds at that tick, seconds a tick from there).
    division = song.ticks_per_beat
    changes = []
    if tracks:
        tick = 0
        for message in song.tracks[0]:
            tick += message.time
            if message.type == "set_tempo":
                changes.append((tick, message.tempo))
    segments = [(0, 0.0, 0.5 / division)]
    for tick, tempo in changes:
        start, seconds, per_tick = segments[-1]
        at = seconds + (tick - start) * per_tick
        if tick == start:
            segments[-1] = (start, seconds, tempo / 1e6 / division)
        else:
            segments.append((tick, at, tempo / 1e6 / division))

    def seconds_of(tick):
        start, seconds, per_tick = [s for s in segments if s[0] <= tick][-1]
        return seconds + (tick - start) * per_tick

    def tick_of(time):
        start, seconds, per_tick = [s for s in segments if s[1] <= time][-1]
        return start + (time - seconds) / per_tick

    ticks = json.loads(sys.argv[2]) if len(sys.argv) > 2 else []
    times = json.loads(sys.argv[3]) if len(sys.argv) > 3 else []
    json.dump({
        "type": song.type,
        "division": division,
        "tracks": tracks,
        "seconds_of_ticks": [seconds_of(t) for t in ticks],
        "ticks_of_seconds": [tick_of(t) for t in times],
    }, sys.stdout)


if __name__ == "__main__":
    main()
