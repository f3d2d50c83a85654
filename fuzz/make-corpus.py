#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the committed seed corpus of the fuzz targets into fuzz/corpus:
# small good files and the hostile files the tests read (the largest of
# them scaled down, since the fuzzer works on inputs of a few KB). Run it
# again after changing it; scripts/fuzz runs the targets on a copy.
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def chunk(kind, data):
    return kind + struct.pack(">I", len(data)) + data


def header(fmt, tracks, division):
    return chunk(b"MThd", struct.pack(">HHH", fmt, tracks, division))


def track(*events):
    return chunk(b"MTrk", b"".join(events) + b"\x00\xff\x2f\x00")


def song(fmt, division, *tracks):
    return header(fmt, len(tracks), division) + b"".join(tracks)


def sysex(delta, message):
    return vlq(delta) + b"\xf0" + vlq(len(message) - 1) + message[1:]


def packet(delta, status, data):
    return vlq(delta) + bytes([status]) + vlq(len(data)) + data


def tempo(delta, us):
    return vlq(delta) + b"\xff\x51\x03" + us.to_bytes(3, "big")


def xg_bitmap(device, dot):
    data = bytearray(48)
    data[dot % 48] = 0x40
    return bytes([0xF0, 0x43, 0x10 | device, 0x4C, 0x07, 0, 0]) + bytes(data) + b"\xf7"


def xg_letters(device, text):
    return bytes([0xF0, 0x43, 0x10 | device, 0x4C, 0x06, 0, 0]) + text + b"\xf7"


def gs(device, area, data, error=0):
    body = bytes([0x10, area, 0x00]) + data
    checksum = ((128 - sum(body) % 128) % 128 + error) % 128
    return bytes([0xF0, 0x41, device, 0x45, 0x12]) + body + bytes([checksum, 0xF7])


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def midi():
    a, b = xg_bitmap(0, 0), xg_bitmap(3, 17)
    files = {
        "format0-xg.mid": song(0, 480, track(sysex(0, a), sysex(240, xg_letters(0, b"HELLO")),
                                             sysex(240, b))),
        "format1-tempo.mid": song(1, 96, track(tempo(0, 600000), tempo(192, 300000),
                                               vlq(0) + b"\xff\x58\x04\x03\x02\x18\x08"),
                                  track(sysex(96, a), vlq(10) + b"\x90\x3c\x40",
                                        vlq(10) + b"\x3c\x00", sysex(300, b))),
        "gs.mid": song(0, 480, track(sysex(0, gs(0x10, 0x01, bytes(range(64)))),
                                     sysex(480, gs(0x10, 0x00, b"GS TEXT")),
                                     sysex(480, gs(0x10, 0x00, b"BAD", 1)))),
        "packets.mid": song(0, 480, track(packet(0, 0xF0, a[1:20]), packet(10, 0xF7, a[20:]),
                                          packet(0, 0xF7, b), packet(0, 0xF7, b"\x90\x3c\x40"))),
        "unknown-chunk.mid": header(1, 1, 480) + chunk(b"XFIH", b"\x01\x02") +
                             track(sysex(0, a)) + b"random tail",
        # hostile
        "truncated-header.mid": b"MThd\x00\x00\x00\x06\x00\x01\x00",
        "format2.mid": song(2, 480, track(sysex(0, a))),
        "smpte.mid": song(0, 0xE728, track(sysex(0, a))),
        "division0.mid": song(0, 0, track(sysex(0, a))),
        "track-past-end.mid": header(0, 1, 480) + b"MTrk\x00\x00\x10\x00" + sysex(0, a),
        "vlq-five-bytes.mid": header(0, 1, 480) +
                              chunk(b"MTrk", sysex(0, a) + b"\x81\x81\x81\x81\x01\x90\x3c\x40"),
        "running-status-no-status.mid": header(0, 1, 480) + chunk(b"MTrk", b"\x00\x3c\x40"),
        "sysex-no-end.mid": header(0, 1, 480) + chunk(b"MTrk", packet(0, 0xF0, a[1:-1])),
        "f7-escapes.mid": song(0, 480, track(packet(0, 0xF7, b"\x90\x3c\x40"),
                                             packet(0, 0xF7, b""), packet(0, 0xF7, b"\xf0\x43"))),
        "meta-past-track-end.mid": header(0, 1, 480) +
                                   chunk(b"MTrk", sysex(0, a) + b"\x00\xff\x01\x7fab"),
        "many-empty-tracks.mid": header(1, 300, 480) + chunk(b"MTrk", b"") * 300,
        "long-sysex.mid": header(0, 1, 480) +
                          chunk(b"MTrk", b"\x00\xf0" + vlq(4000) + a[1:7] + bytes(3993) +
                                b"\xf7\x00\xff\x2f\x00"),
        "slowest.mid": header(0, 1, 1) +
                       chunk(b"MTrk", b"\x00\xff\x51\x03\xff\xff\xff" +
                             b"".join(sysex(0x0FFFFFFF, a) for _ in range(4))),
    }
    rng = random.Random(21)
    files["random-after-track.mid"] = song(0, 480, track(sysex(0, a))) + bytes(
        rng.randrange(256) for _ in range(512))
    for name, data in files.items():
        write("fuzz_midi_song", name, data)


def syx():
    a = xg_bitmap(0, 5)
    files = {
        "display.syx": a + xg_letters(0, b"HELLO\x0d\x0aWORLD"),
        "xg-on.syx": b"\xf0\x43\x10\x4c\x00\x00\x7e\x00\xf7",
        "shortest.syx": b"\xf0\xf7",
        "unterminated.syx": a[:-1],
        "high-byte.syx": b"\xf0\x43\x80\xf7",
        "no-start.syx": b"\x43\x10\xf7",
        "gs.syx": gs(0x10, 0x01, bytes(64)),
    }
    for name, data in files.items():
        write("fuzz_syx_file", name, data)


def ini():
    # FuzzedDataProvider: the value first (ended by a backslash and another
    # byte), the file next, the two choices of names from the end.
    def entry(value, content, first, second):
        return value + b"\\ " + content + bytes([second, first])

    files = {
        "data.ini": entry(b"-1", b"[MIDI]\nDevs=-1\nMtun=0\n", 0, 1),
        "crlf.ini": entry(b"1", b"[MIDI]\r\nDevs=2\r\n\r\n[Zunovar]\r\nKeep=1\r\n", 4, 0),
        "cr.ini": entry(b"name with blanks", b"[midi]\rDEVICE = old\r", 2, 3),
        "bom.ini": entry(b"0", b"\xef\xbb\xbf[Zunovar]\nPreview=1", 3, 4),
        "empty.ini": entry(b"", b"", 5, 6),
        "odd.ini": entry(b"x=y", b"Devs=1\n[ MIDI ]\n=\n[]\n[MIDI]\nDevs\n", 0, 8),
    }
    for name, data in files.items():
        write("fuzz_ini", name, data)


midi()
syx()
ini()
