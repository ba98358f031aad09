"""A small Standard MIDI File writer (format 1), enough for the game's music: notes, programs,
controllers and tempo, in ticks of a quarter note."""
import struct

TICKS = 480  # per quarter note


def _varlen(n):
    out = bytearray([n & 0x7F])
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


class Track:
    def __init__(self, channel=0, name=""):
        self.channel = channel
        self.events = []  # (tick, order, bytes); order keeps note-offs before note-ons on one tick
        if name:
            raw = name.encode("ascii")
            self.events.append((0, 0, b"\xff\x03" + _varlen(len(raw)) + raw))

    def program(self, number, tick=0):
        self.events.append((tick, 1, bytes([0xC0 | self.channel, number])))
        return self

    def control(self, number, value, tick=0):
        self.events.append((tick, 1, bytes([0xB0 | self.channel, number, value])))
        return self

    def note(self, tick, length, key, velocity=90):
        self.events.append((tick, 2, bytes([0x90 | self.channel, key, velocity])))
        self.events.append((tick + length, 0, bytes([0x80 | self.channel, key, 0])))
        return self

    def chunk(self, end_tick):
        data = bytearray()
        now = 0
        for tick, _, raw in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _varlen(tick - now) + raw
            now = tick
        data += _varlen(max(0, end_tick - now)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write(path, bpm, tracks, end_tick):
    """Writes the tracks after a tempo track; every track ends at end_tick, so a player renders
    silence (the reverb's tail) up to there."""
    tempo = Track(0, "tempo")
    micro = round(60_000_000 / bpm)
    tempo.events.append((0, 1, b"\xff\x51\x03" + micro.to_bytes(3, "big")))
    tempo.events.append((0, 1, b"\xff\x58\x04\x04\x02\x18\x08"))  # 4/4
    body = b"".join(t.chunk(end_tick) for t in [tempo] + list(tracks))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 1 + len(tracks), TICKS)
    with open(path, "wb") as f:
        f.write(header + body)
