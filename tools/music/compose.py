"""The game's music, composed as MIDI: four looping themes and four stingers.

Each theme is built from sections (intro, A, B, bridge, ...) over chord progressions in a minor
key. Parts are written from the chords: a sustained pad, a bass line, an ostinato, a melody grown
from a motif (chord tones on strong beats, scale steps between), counter lines and drums. The
randomness is seeded per song, so the same script always writes the same notes.

A theme is written as three passes through its loop; render.py keeps the middle pass, whose start
and end both sit in the middle of the music, which makes the loop point seamless.
"""

import random

import midi

T = midi.TICKS
BAR = 4 * T
MINOR = [0, 2, 3, 5, 7, 8, 10]

# Chord name -> (root in semitones above the tonic, intervals).
CHORDS = {
    "i": (0, (0, 3, 7)), "ii0": (2, (0, 3, 6)), "III": (3, (0, 4, 7)), "iv": (5, (0, 3, 7)),
    "IV": (5, (0, 4, 7)), "v": (7, (0, 3, 7)), "V": (7, (0, 4, 7)), "VI": (8, (0, 4, 7)),
    "VII": (10, (0, 4, 7)), "bII": (1, (0, 4, 7)), "i7": (0, (0, 3, 7, 10)),
    "VIsus": (8, (0, 5, 7)), "Vsus": (7, (0, 5, 7)),
}

# General MIDI programs and drum keys.
STRINGS, SLOW_STRINGS, PIZZ, HARP, TIMPANI = 48, 49, 45, 46, 47
CHOIR, TRUMPET, TROMBONE, HORN, BRASS = 52, 56, 57, 60, 61
FLUTE, OBOE, CLARINET, CELLO, CONTRABASS = 73, 68, 71, 42, 43
PIANO, FINGER_BASS, PICK_BASS, OVERDRIVE, TAIKO, GLOCK = 0, 33, 34, 29, 116, 9
KICK, SNARE, RIM, CLOSED_HAT, OPEN_HAT, CRASH, RIDE = 36, 38, 37, 42, 46, 49, 51
LOW_TOM, MID_TOM, HIGH_TOM, TAMBOURINE = 41, 45, 48, 54


class Section:
    def __init__(self, name, chords, energy, melody=None, drums=None, counter=False, choir=False):
        self.name = name
        self.chords = chords  # one per bar
        self.energy = energy  # 0..1, scales velocities and thickens parts
        self.melody = melody  # a motif key, or None for no tune
        self.drums = drums  # a groove name, or None
        self.counter = counter
        self.choir = choir


class Song:
    def __init__(self, name, bpm, tonic, seed, sections, style):
        self.name, self.bpm, self.tonic, self.seed = name, bpm, tonic, seed
        self.sections, self.style = sections, style

    def bars(self):
        return sum(len(s.chords) for s in self.sections)

    def loop_seconds(self):
        return self.bars() * 240.0 / self.bpm


def chord_pitches(name, tonic, low, high):
    root, intervals = CHORDS[name]
    pcs = {(tonic + root + i) % 12 for i in intervals}
    return [p for p in range(low, high + 1) if p % 12 in pcs]


def scale_pitches(tonic, low, high, leading=False):
    pcs = {(tonic + s) % 12 for s in MINOR}
    if leading:  # harmonic minor over the dominant
        pcs.discard((tonic + 10) % 12)
        pcs.add((tonic + 11) % 12)
    return [p for p in range(low, high + 1) if p % 12 in pcs]


def nearest(pitches, target):
    return min(pitches, key=lambda p: (abs(p - target), p))


class Composer:
    def __init__(self, song):
        self.song = song
        self.rng = random.Random(song.seed)
        st = song.style
        self.tracks = {}
        self.add("pad", 0, st["pad"], 84, 64, 70)
        self.add("bass", 1, st["bass"], 100, 64, 30)
        self.add("ostinato", 2, st["ostinato"], 80, 40, 50)
        self.add("melody", 3, st["melody"], 104, 76, 60)
        self.add("counter", 4, st["counter"], 86, 92, 60)
        self.add("choir", 5, CHOIR, 80, 64, 80)
        self.add("timpani", 6, TIMPANI, 100, 52, 50)
        self.add("accent", 7, st.get("accent", BRASS), 92, 70, 50)
        self.add("drums", 9, None, 104, 64, 30)
        self.tracks["pad"].tempo(0, song.bpm)
        self.motifs = {}

    def add(self, key, channel, program, volume, pan, reverb):
        self.tracks[key] = midi.Track(key, channel, program, volume, pan, reverb)

    def vel(self, base, energy, spread=6):
        return base * (0.55 + 0.45 * energy) + self.rng.uniform(-spread, spread)

    # Parts, bar by bar -----------------------------------------------------------------------

    def pad(self, t, chord, sec):
        tonic = self.song.tonic
        voicing = chord_pitches(chord, tonic, 52, 72)[:4]
        for p in voicing:
            self.tracks["pad"].note(t, BAR - 10, p, self.vel(70, sec.energy, 3))
        if sec.energy > 0.75:  # the cellos double the root an octave down
            self.tracks["pad"].note(t, BAR - 10, chord_pitches(chord, tonic, 40, 51)[0],
                                    self.vel(64, sec.energy, 3))

    def bass(self, t, chord, sec, next_chord):
        st = self.song.style
        root = chord_pitches(chord, self.song.tonic, 28, 39)[0]
        fifth = root + 7
        pattern = st["bass_pattern"] if sec.energy > 0.5 else "whole"
        tr = self.tracks["bass"]
        if pattern == "whole":
            tr.note(t, BAR - 20, root, self.vel(88, sec.energy))
        elif pattern == "halves":
            tr.note(t, 2 * T - 20, root, self.vel(92, sec.energy))
            tr.note(t + 2 * T, 2 * T - 20, fifth if self.rng.random() < 0.5 else root + 12,
                    self.vel(84, sec.energy))
        elif pattern == "eighths":
            nxt = chord_pitches(next_chord, self.song.tonic, 28, 39)[0]
            for k in range(8):
                p = root if k < 6 else (fifth if k == 6 else nearest([nxt - 1, nxt + 1, nxt - 2], root + 2))
                if k in (3, 5) and self.rng.random() < 0.35:
                    p = root + 12
                tr.note(t + k * T // 2, T // 2 - 30, p, self.vel(96 if k % 2 == 0 else 80, sec.energy))
        elif pattern == "gallop":
            for beat in range(4):
                b = t + beat * T
                tr.note(b, T // 2 - 20, root, self.vel(100, sec.energy))
                tr.note(b + T // 2, T // 4 - 10, root, self.vel(82, sec.energy))
                tr.note(b + 3 * T // 4, T // 4 - 10, root if beat < 3 else fifth, self.vel(86, sec.energy))

    def ostinato(self, t, chord, sec, bar_in_section):
        st = self.song.style
        tones = chord_pitches(chord, self.song.tonic, 55, 79)
        kind = st["ostinato_pattern"]
        tr = self.tracks["ostinato"]
        if kind == "arp16" and sec.energy > 0.35:
            order = [0, 1, 2, 1, 3, 2, 1, 2] * 2
            for k in range(16):
                p = tones[min(order[k], len(tones) - 1)]
                tr.note(t + k * T // 4, T // 4 - 20, p, self.vel(72 if k % 4 == 0 else 58, sec.energy, 4))
        elif kind == "arp8" or (kind == "arp16" and sec.energy <= 0.35):
            order = [0, 2, 1, 3, 2, 1, 3, 2] if bar_in_section % 2 == 0 else [0, 1, 2, 3, 4, 3, 2, 1]
            for k in range(8):
                p = tones[min(order[k], len(tones) - 1)]
                tr.note(t + k * T // 2, T // 2 - 20, p, self.vel(66 if k % 2 == 0 else 54, sec.energy, 4))
        elif kind == "chug":
            lows = chord_pitches(chord, self.song.tonic, 40, 52)
            power = [lows[0], lows[0] + 7, lows[0] + 12]
            steps = [0, 2, 3, 6, 8, 10, 11, 14] if sec.energy > 0.6 else [0, 6, 8, 14]
            for s in steps:
                for p in power:
                    tr.note(t + s * T // 4, T // 4 - 10, p, self.vel(86 if s % 4 == 0 else 72, sec.energy, 4))

    def make_motif(self, key):
        """A two-bar rhythm and contour, reused so that the tune has a recognisable shape."""
        if key in self.motifs:
            return self.motifs[key]
        rhythms = [
            [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1), (4, 2), (6, 1), (7, 1)],
            [(0, 1), (1, 0.5), (1.5, 0.5), (2, 2), (4, 1), (5, 1), (6, 2)],
            [(0, 0.5), (0.5, 0.5), (1, 1), (2, 1.5), (3.5, 0.5), (4, 3), (7, 1)],
            [(0, 2), (2, 1), (3, 0.5), (3.5, 0.5), (4, 1.5), (5.5, 0.5), (6, 2)],
        ]
        rhythm = self.rng.choice(rhythms)
        contour = [self.rng.choice([-2, -1, -1, 1, 1, 2, 3, -3]) for _ in rhythm]
        self.motifs[key] = (rhythm, contour)
        return self.motifs[key]

    def melody(self, t, chords, sec, start_pitch, low, high, track="melody", vel=96, octave=0):
        """A phrase over the section: the motif every two bars, its last bar cadencing home."""
        rhythm, contour = self.make_motif(sec.melody)
        tonic = self.song.tonic
        pitch = start_pitch
        tr = self.tracks[track]
        for pair in range(0, len(chords), 2):
            variation = pair // 2
            for (beat, dur), step in zip(rhythm, contour):
                bar = pair + int(beat // 4)
                if bar >= len(chords):
                    break
                chord = chords[bar]
                leading = CHORDS[chord][0] == 7
                strong = beat % 2 == 0
                if variation % 2 == 1:
                    step = -step if self.rng.random() < 0.5 else step
                if strong:
                    pool = chord_pitches(chord, tonic, low, high)
                    pitch = nearest(pool, pitch + step * 2)
                else:
                    pool = scale_pitches(tonic, low, high, leading)
                    idx = pool.index(nearest(pool, pitch))
                    pitch = pool[max(0, min(len(pool) - 1, idx + step))]
                last = pair + 2 >= len(chords) and beat >= 6
                if last:  # end the phrase on a chord root
                    pitch = nearest(chord_pitches(chord, tonic, low, high)[::3] or [pitch], pitch)
                tick = t + pair * BAR + int(beat * T)
                accent = 10 if beat % 4 == 0 else 0
                tr.note(tick, int(dur * T) - 30, pitch + octave, self.vel(vel + accent, sec.energy, 5))
        return pitch

    def counter(self, t, chord, sec):
        tones = chord_pitches(chord, self.song.tonic, 60, 76)
        tr = self.tracks["counter"]
        line = [tones[-1], tones[-2], tones[-3] if len(tones) > 2 else tones[-2]]
        for k, p in enumerate(line):
            tr.note(t + k * T * 4 // 3, T * 4 // 3 - 30, p, self.vel(70, sec.energy, 4))

    def choir(self, t, chord, sec):
        for p in chord_pitches(chord, self.song.tonic, 57, 74)[:3]:
            self.tracks["choir"].note(t, BAR - 10, p, self.vel(66, sec.energy, 3))

    def accents(self, t, chord, sec, bar_in_section):
        """Brass stabs on the off-beats of loud bars."""
        if sec.energy < 0.8:
            return
        tones = chord_pitches(chord, self.song.tonic, 50, 67)[:3]
        hits = [0, 3 * T // 2] if bar_in_section % 2 == 0 else [0, 3 * T // 2, 3 * T]
        for h in hits:
            for p in tones:
                self.tracks["accent"].note(t + h, T // 2, p, self.vel(86, sec.energy, 4))

    def timpani(self, t, chord, sec, bar_in_section, bars):
        root = chord_pitches(chord, self.song.tonic, 41, 52)[0]
        tr = self.tracks["timpani"]
        if bar_in_section == bars - 1:  # a roll into the next section
            for k in range(8):
                tr.note(t + 2 * T + k * T // 4, T // 4, root, 50 + k * 7)
        elif bar_in_section % 2 == 0:
            tr.note(t, T, root, self.vel(90, sec.energy))

    def drums(self, t, sec, bar_in_section, bars):
        groove = sec.drums
        tr = self.tracks["drums"]
        fill = bar_in_section == bars - 1

        def hit(step, key, v):
            tr.note(t + step * T // 4, T // 4, key, self.vel(v, sec.energy, 5))

        if bar_in_section == 0:
            hit(0, CRASH, 96)
        if groove == "march":
            for s in (0, 8):
                hit(s, KICK, 96)
            for s in (4, 12):
                hit(s, SNARE, 84)
            for s in range(0, 16, 2):
                hit(s, TAMBOURINE, 50)
        elif groove == "rock":
            for s in (0, 6, 8, 10):
                hit(s, KICK, 100)
            for s in (4, 12):
                hit(s, SNARE, 98)
            for s in range(0, 16, 2):
                hit(s, CLOSED_HAT if s != 14 else OPEN_HAT, 64 if s % 4 else 76)
        elif groove == "drive":
            for s in (0, 3, 8, 11):
                hit(s, KICK, 104)
            for s in (4, 12):
                hit(s, SNARE, 100)
            for s in range(0, 16, 2):
                hit(s, RIDE, 70)
        elif groove == "half":
            hit(0, KICK, 100)
            hit(8, SNARE, 92)
            for s in range(0, 16, 4):
                hit(s, CLOSED_HAT, 60)
        if fill and groove in ("rock", "drive", "march"):
            for s, key in zip(range(8, 16), (HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM, SNARE, SNARE)):
                hit(s, key, 88)

    # The whole loop ----------------------------------------------------------------------------

    def write_pass(self, start):
        song = self.song
        t = start
        seq = [c for s in song.sections for c in s.chords]
        index = 0
        pitch = song.tonic + 12 + 7
        for sec in song.sections:
            n = len(sec.chords)
            if sec.melody:
                low, high = song.style["melody_range"]
                pitch = self.melody(t, sec.chords, sec, nearest(range(low, high), pitch), low, high)
                if sec.energy >= 0.9:  # a second voice an octave down on the loudest sections
                    self.melody(t, sec.chords, sec, pitch - 12, low - 12, high - 12, "counter", 80)
            for b, chord in enumerate(sec.chords):
                bt = t + b * BAR
                nxt = seq[(index + 1) % len(seq)]
                self.pad(bt, chord, sec)
                self.bass(bt, chord, sec, nxt)
                self.ostinato(bt, chord, sec, b)
                if sec.counter and not (sec.melody and sec.energy >= 0.9):
                    self.counter(bt, chord, sec)
                if sec.choir:
                    self.choir(bt, chord, sec)
                self.accents(bt, chord, sec, b)
                if song.style.get("timpani", True):
                    self.timpani(bt, chord, sec, b, n)
                if sec.drums:
                    self.drums(bt, sec, b, n)
                index += 1
            t += n * BAR
        return t

    def write(self, path, passes):
        t = 0
        for _ in range(passes):
            t = self.write_pass(t)
        # A little silence at the end for the reverb to ring out.
        self.tracks["pad"].control(t + 4 * BAR, 7, 0)
        midi.write(path, list(self.tracks.values()))


def S(name, chords, energy, **kw):
    return Section(name, chords.split(), energy, **kw)


SONGS = [
    Song("MUS_menu", 96, 62, 11, [  # D minor, a slow heroic theme with harp and horn
        S("intro", "i VI III VII", 0.3, choir=True),
        S("A", "i VI III VII i iv V V", 0.65, melody="a"),
        S("B", "VI VII i i iv VI V V", 0.8, melody="b", counter=True),
        S("bridge", "iv iv i i VI VII Vsus V", 0.5, choir=True, counter=True),
        S("A2", "i VI III VII i iv V i", 0.9, melody="a", drums="half"),
        S("outro", "VI VII Vsus V", 0.45),
    ], dict(pad=SLOW_STRINGS, bass=CONTRABASS, ostinato=HARP, melody=HORN, counter=FLUTE,
            bass_pattern="halves", ostinato_pattern="arp8", melody_range=(62, 81), accent=HORN)),
    Song("MUS_stage", 132, 64, 23, [  # E minor, a driving orchestral fight
        S("intro", "i i VI VII", 0.4),
        S("A", "i VII VI V i VII VI V", 0.8, melody="a", drums="rock"),
        S("B", "iv VI i V iv VI VII V", 0.9, melody="b", drums="rock", counter=True),
        S("A2", "i VII VI V i VII VI V", 0.95, melody="a", drums="drive"),
        S("bridge", "VI VI VII VII iv iv V V", 0.6, choir=True, drums="half"),
        S("B2", "iv VI i V iv VI VII V", 1.0, melody="b", drums="drive", counter=True),
        S("A3", "i VII VI V i VII VI V", 0.85, melody="c", drums="rock"),
        S("outro", "i VI VII V", 0.55, drums="half"),
    ], dict(pad=STRINGS, bass=FINGER_BASS, ostinato=STRINGS, melody=TRUMPET, counter=HORN,
            bass_pattern="eighths", ostinato_pattern="arp16", melody_range=(64, 84))),
    Song("MUS_stage2", 140, 57, 37, [  # A minor, guitars over a gallop
        S("intro", "i i VII VII", 0.45, drums="half"),
        S("A", "i VI VII i i VI VII V", 0.8, melody="a", drums="rock"),
        S("B", "VI VII i i VI VII V V", 0.9, melody="b", drums="drive", counter=True),
        S("A2", "i VI VII i i VI VII V", 0.95, melody="a", drums="drive"),
        S("bridge", "iv iv VI VI bII bII V V", 0.65, choir=True, drums="half"),
        S("B2", "VI VII i i VI VII V V", 1.0, melody="b", drums="drive", counter=True),
        S("A3", "i VI VII i i VI VII V", 0.85, melody="c", drums="rock"),
        S("outro", "i VII VI V", 0.6, drums="rock"),
    ], dict(pad=STRINGS, bass=PICK_BASS, ostinato=OVERDRIVE, melody=OVERDRIVE, counter=BRASS,
            bass_pattern="gallop", ostinato_pattern="chug", melody_range=(64, 86))),
    Song("MUS_boss", 152, 60, 53, [  # C minor, choir and brass, the darkest
        S("intro", "i bII i bII", 0.55, choir=True, drums="half"),
        S("A", "i i bII bII i i VI V", 0.9, melody="a", drums="drive", choir=True),
        S("B", "iv iv i i VI bII V V", 1.0, melody="b", drums="drive", counter=True),
        S("A2", "i i bII bII i i VI V", 0.95, melody="a", drums="march", choir=True),
        S("bridge", "VI VI bII bII iv iv V V", 0.7, choir=True, drums="half"),
        S("B2", "iv iv i i VI bII V V", 1.0, melody="b", drums="drive", counter=True),
        S("A3", "i i bII bII i i VI V", 0.9, melody="c", drums="drive", choir=True),
        S("outro", "i bII VI V i bII iv V", 0.7, drums="march"),
    ], dict(pad=STRINGS, bass=CONTRABASS, ostinato=STRINGS, melody=BRASS, counter=TROMBONE,
            bass_pattern="gallop", ostinato_pattern="arp16", melody_range=(60, 79))),
]


# Stingers: short one-shots, written note by note -----------------------------------------------

def stinger(name, bpm, parts):
    """parts: (program, channel, volume, [(beat, beats, pitch or [pitches], velocity), ...])."""
    tracks = []
    for program, channel, volume, notes in parts:
        tr = midi.Track(f"{name}{channel}", channel, program, volume, 64, 60)
        for beat, beats, pitches, v in notes:
            for p in pitches if isinstance(pitches, list) else [pitches]:
                tr.note(int(beat * T), int(beats * T), p, v)
        tracks.append(tr)
    tracks[0].tempo(0, bpm)
    return tracks


def chord(root, kind="M"):
    third = 4 if kind == "M" else 3
    return [root, root + third, root + 7]


STINGERS = {
    # Rising brass fanfare into a major chord.
    "MUS_victory": stinger("victory", 120, [
        (BRASS, 0, 110, [(0, 0.5, chord(55, "m"), 96), (0.5, 0.5, chord(58), 100),
                         (1, 0.75, chord(60), 104), (1.75, 0.25, chord(62), 100),
                         (2, 4, chord(67) + [79], 112)]),
        (TRUMPET, 1, 104, [(0, 0.5, 67, 96), (0.5, 0.5, 70, 100), (1, 0.75, 72, 104),
                           (1.75, 0.25, 74, 104), (2, 4, 79, 118)]),
        (STRINGS, 2, 96, [(2, 4, chord(55) + [43], 100)]),
        (TIMPANI, 3, 110, [(0, 0.25, 43, 90), (1, 0.25, 43, 96), (2, 0.5, 43, 120)]),
        (None, 9, 110, [(2, 1, CRASH, 110), (2, 0.5, KICK, 110)]),
    ]),
    # Falling strings and low brass into a minor chord that fades.
    "MUS_defeat": stinger("defeat", 72, [
        (SLOW_STRINGS, 0, 104, [(0, 1, [67, 63], 90), (1, 1, [65, 62], 86),
                                (2, 1, [63, 60], 82), (3, 3, [62, 59, 55], 80)]),
        (TROMBONE, 1, 100, [(0, 2, 48, 80), (2, 4, 43, 84)]),
        (CONTRABASS, 2, 100, [(0, 2, 36, 84), (2, 4, 31, 84)]),
        (TIMPANI, 3, 100, [(0, 0.5, 43, 96), (3, 0.5, 31, 90)]),
    ]),
    # A harp sweep up and a choir chord: the hero stands again.
    "MUS_revival": stinger("revival", 100, [
        (HARP, 0, 110, [(k * 0.125, 2.5 - k * 0.125, p, 84 + k)
                        for k, p in enumerate([60, 63, 67, 70, 72, 75, 79, 82, 84, 87, 91])]),
        (CHOIR, 1, 100, [(1.25, 3, chord(63) + [75], 92)]),
        (STRINGS, 2, 96, [(1.25, 3, chord(51) + [39], 88)]),
        (GLOCK, 3, 90, [(1.25, 1.5, [79, 87], 90)]),
    ]),
    # Drums and a brass call: the fight begins.
    "MUS_stageStart": stinger("start", 132, [
        (BRASS, 0, 110, [(0, 0.5, chord(52, "m"), 104), (0.75, 0.25, chord(52, "m"), 96),
                         (1, 2, chord(52, "m") + [64], 116)]),
        (TIMPANI, 1, 110, [(0, 0.25, 40, 110), (0.5, 0.25, 40, 90), (0.75, 0.25, 40, 96),
                           (1, 1, 40, 120)]),
        (None, 9, 110, [(1, 1, CRASH, 112), (1, 0.5, KICK, 120), (0, 0.25, SNARE, 90),
                        (0.75, 0.25, SNARE, 96)]),
    ]),
}
