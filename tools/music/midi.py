"""A small Standard MIDI File writer: type 1, one track per part, tempo in the first track."""

import struct

TICKS = 480  # per quarter note


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """Events at absolute ticks; written sorted, note-offs before note-ons at the same tick."""

    def __init__(self, name, channel, program=None, volume=100, pan=64, reverb=40):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        self._meta(0, 0x03, name.encode())
        if program is not None:
            self._add(0, 0, bytes([0xC0 | channel, program]))
        for cc, value in ((7, volume), (10, pan), (91, reverb), (93, 0)):
            self._add(0, 0, bytes([0xB0 | channel, cc, value]))

    def _add(self, tick, order, data):
        self.events.append((int(tick), order, data))

    def _meta(self, tick, kind, data):
        self._add(tick, 0, bytes([0xFF, kind]) + _varlen(len(data)) + data)

    def tempo(self, tick, bpm):
        self._meta(tick, 0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])

    def note(self, tick, length, pitch, velocity):
        pitch = max(0, min(127, int(pitch)))
        velocity = max(1, min(127, int(velocity)))
        self._add(tick, 2, bytes([0x90 | self.channel, pitch, velocity]))
        self._add(tick + max(1, int(length)), 1, bytes([0x80 | self.channel, pitch, 0]))

    def control(self, tick, cc, value):
        self._add(tick, 1, bytes([0xB0 | self.channel, cc, max(0, min(127, int(value)))]))

    def encode(self):
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _varlen(tick - now) + data
            now = tick
        body += _varlen(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks):
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS))
        for t in tracks:
            f.write(t.encode())
