#!/usr/bin/env python3
"""Writes structured seeds for load_fuzz into fuzz/corpus/load/: whole stores in which every
saved-match key holds the same extreme value (the 32-bit limits, just inside them, the edges of
the sane range, -1), with a usable number of seats, and one store of each such value with the
human on the last square, so that the first roll pays the start bonus. Random bytes alone reach
these values too seldom for the fuzzing time of CI.

    make_extreme_seeds.py [OUT_DIR]
"""
import os
import struct
import sys

KEYS = (["number_of_players", "Oil", "Lost_players_nu"]
        + [p + str(s) for p in ("money", "assets", "score", "player_pos", "PlayerRotation",
                                "player_in_prison") for s in range(6)]
        + [p + str(q) for p in ("country_sold", "CountryOwner") for q in range(26)]
        + ["HighScore", "is_arab_mode", "Language_Code"])

VALUES = {
    "max": 2**31 - 1,
    "min": -2**31,
    "near_max": 2**31 - 1001,
    "near_min": -2**31 + 1001,
    "sane_max": 10**9,
    "past_sane_max": 10**9 + 1,
    "minus_one": -1,
}


def record(key, value):
    return bytes([KEYS.index(key), 0]) + struct.pack("<i", value)


def store(value, seats, on_last_square):
    out = b""
    for key in KEYS:
        if key == "Language_Code":
            continue
        v = value
        if key == "number_of_players":
            v = seats
        elif on_last_square and key.startswith("player_pos"):
            v = 25
        out += record(key, v)
    return out


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "load")
    for name, value in VALUES.items():
        for seats in (2, 6):
            for last in (False, True):
                file = "extreme_%s_%d_seats%s" % (name, seats, "_on_square_25" if last else "")
                with open(os.path.join(target, file), "wb") as f:
                    f.write(store(value, seats, last))


main()
