#!/usr/bin/env python3
"""Synthesises the demo sounds and the start music into data/Sounds/.

Everything is made from sine partials, filtered noise and plucked strings, so the
files are our own and the same on every run. Effects and music are 16-bit mono WAV
at 22050 Hz. Run from anywhere: python3 tools/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buffer, samples, at, gain=1.0, wrap=False):
    """Mixes samples into buffer from index at; with wrap, what runs past the end
    continues at the start (so a loop has no seam)."""
    n = len(buffer)
    for i, s in enumerate(samples):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += s * gain


def envelope(n, attack, decay):
    """Linear attack of `attack` seconds, then exponential decay with time constant
    `decay` seconds."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-(i - a) / (decay * RATE)))
    return out


def bell(freq, seconds, partials, decay, attack=0.002):
    """A struck bar or bell: inharmonic partials (ratio, level, decay factor)."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, level, speed in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        env = envelope(n, attack, decay * speed)
        w = 2 * math.pi * f / RATE
        for i in range(n):
            out[i] += level * env[i] * math.sin(w * i)
    return out


def sweep(f0, f1, seconds, decay):
    """A sine whose pitch glides from f0 to f1, with a soft second harmonic."""
    n = int(seconds * RATE)
    env = envelope(n, 0.004, decay)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        phase += 2 * math.pi * f / RATE
        out.append(env[i] * (math.sin(phase) + 0.3 * math.sin(2 * phase)))
    return out


def noise(seconds, rng, cutoff, decay, attack=0.0005):
    """White noise through a one-pole low-pass, decaying."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    a = math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for i in range(n):
        y = (1 - a) * rng.uniform(-1, 1) + a * y
        out.append(env[i] * y)
    return out


def highpass(samples, cutoff):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    out, prev_x, y = [], 0.0, 0.0
    for x in samples:
        y = a * (y + x - prev_x)
        prev_x = x
        out.append(y)
    return out


def pluck(freq, seconds, rng):
    """A plucked string (a delay line with an averaging filter)."""
    n = int(seconds * RATE)
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(n):
        j = i % period
        nxt = line[(j + 1) % period]
        v = line[j]
        line[j] = 0.996 * 0.5 * (v + nxt)
        out.append(v)
    fade = int(0.01 * RATE)
    for i in range(min(fade, n)):
        out[n - 1 - i] *= i / fade
    return out


def fade_tail(samples, seconds=0.02):
    """Brings a cut-off tail to silence, so the end makes no click."""
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - 1 - i] *= i / n
    return samples


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def write_wave(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
        w.writeframes(frames)


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---------------------------------------------------------------------------------
# The effects

def make_pickup(rng):
    # A quick rising blip with a little tick on top.
    out = sweep(420, 980, 0.14, 0.05)
    add(out, noise(0.01, rng, 6000, 0.003), 0, 0.3)
    return normalise(out + silence(0.02), 0.8)


def make_cash(rng):
    # The drawer's rattle, then two bright bell strikes.
    out = silence(0.9)
    add(out, highpass(noise(0.09, rng, 5000, 0.03), 800), 0, 0.6)
    add(out, noise(0.02, rng, 3000, 0.006), int(0.07 * RATE), 0.8)
    partials = [(1.0, 1.0, 1.0), (2.76, 0.5, 0.6), (5.40, 0.25, 0.4), (8.93, 0.12, 0.3)]
    add(out, bell(2093.0, 0.8, partials, 0.25), int(0.09 * RATE), 0.7)
    add(out, bell(2637.0, 0.7, partials, 0.22), int(0.15 * RATE), 0.6)
    return normalise(out, 0.85)


def make_oven_ding():
    # A single kitchen-timer bell, long and clear.
    partials = [(1.0, 1.0, 1.0), (2.0, 0.15, 0.7), (2.76, 0.35, 0.5), (5.40, 0.12, 0.3)]
    out = bell(1318.5, 1.6, partials, 0.45)
    return normalise(out, 0.8)


def make_customer_chime():
    # A two-tone door chime, high then low.
    partials = [(1.0, 1.0, 1.0), (2.0, 0.3, 0.6), (3.0, 0.1, 0.4), (4.2, 0.05, 0.3)]
    out = silence(1.3)
    add(out, bell(659.3, 0.9, partials, 0.35, attack=0.004), 0, 0.8)
    add(out, bell(523.3, 1.0, partials, 0.4, attack=0.004), int(0.32 * RATE), 0.8)
    return normalise(out, 0.8)


def make_click(rng):
    # A short dry tick: a burst of bright noise over a tiny low thump.
    out = highpass(noise(0.03, rng, 8000, 0.004), 1500)
    add(out, bell(180.0, 0.03, [(1.0, 1.0, 1.0)], 0.008, attack=0.0005), 0, 0.5)
    return normalise(out + silence(0.02), 0.7)


# ---------------------------------------------------------------------------------
# The start music: four bars at 120 beats a minute (8 s), I - vi - IV - V in C, a
# plucked arpeggio over a soft bass with a bell melody, written so that it loops.

def make_music(rng):
    beat = 0.5
    bars = 4
    out = silence(bars * 4 * beat)

    def at(beat_index):
        return int(round(beat_index * beat * RATE))

    chords = [
        (48, [60, 64, 67, 72]),  # C
        (45, [57, 60, 64, 69]),  # Am
        (41, [57, 60, 65, 69]),  # F
        (43, [55, 59, 62, 67]),  # G
    ]
    for bar, (root, tones) in enumerate(chords):
        base = bar * 4
        # Bass on beats one and three, a fifth on the third.
        add(out, pluck(midi(root), 0.95, rng), at(base), 0.55, wrap=True)
        add(out, pluck(midi(root + 7), 0.95, rng), at(base + 2), 0.45, wrap=True)
        # Eighth-note arpeggio up and down the chord.
        pattern = [0, 1, 2, 3, 2, 1, 2, 1]
        for k, p in enumerate(pattern):
            add(out, pluck(midi(tones[p]), 0.6, rng), at(base + k * 0.5), 0.22, wrap=True)
    # The tune: one note per beat or two, a bell tone above the chords.
    melody = [
        (0, 76, 1), (1, 79, 1), (2, 84, 1.5), (3.5, 83, 0.5),
        (4, 81, 1), (5, 76, 1), (6, 79, 2),
        (8, 77, 1), (9, 81, 1), (10, 84, 1), (11, 81, 1),
        (12, 79, 1), (13, 74, 1), (14, 79, 1), (15, 83, 1),
    ]
    partials = [(1.0, 1.0, 1.0), (2.0, 0.25, 0.6), (3.0, 0.08, 0.4)]
    for start, note, length in melody:
        tone = bell(midi(note), length * beat + 0.4, partials, 0.25 + 0.15 * length, attack=0.01)
        add(out, tone, at(start), 0.3, wrap=True)
    # A light shaker on the off-beats.
    for k in range(bars * 4):
        add(out, highpass(noise(0.05, rng, 9000, 0.012), 3000), at(k + 0.5), 0.12, wrap=True)
    return normalise(out, 0.75)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Sounds")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20240611)
    sounds = {
        "pickup.wav": make_pickup(rng),
        "cash_register.wav": make_cash(rng),
        "oven_ding.wav": make_oven_ding(),
        "customer_chime.wav": make_customer_chime(),
        "click.wav": make_click(rng),
        "music_start.wav": make_music(rng),
    }
    for name, samples in sounds.items():
        if not name.startswith("music"):
            fade_tail(samples)
        path = os.path.join(folder, name)
        write_wave(path, samples)
        print("%-20s %5.2f s" % (name, len(samples) / RATE))


if __name__ == "__main__":
    main()
