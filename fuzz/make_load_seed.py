#!/usr/bin/env python3
"""Writes a seed for load_fuzz from a saved store: reads the trace of a headless run that ends
with `dump` (souk --headless --script S --trace T) and encodes its store as load_fuzz reads it.

    make_load_seed.py TRACE OUT
"""
import json
import struct
import sys

KEYS = (["number_of_players", "Oil", "Lost_players_nu"]
        + [p + str(s) for p in ("money", "assets", "score", "player_pos", "PlayerRotation",
                                "player_in_prison") for s in range(6)]
        + [p + str(q) for p in ("country_sold", "CountryOwner") for q in range(26)]
        + ["HighScore", "is_arab_mode", "Language_Code"])


def record(key, value):
    if key in KEYS:
        out = bytes([KEYS.index(key)])
    else:
        name = key.encode()[:255]
        out = bytes([len(KEYS), len(name)]) + name
    if isinstance(value, int):
        return out + bytes([0]) + struct.pack("<i", value)
    text = value.encode()[:255]
    return out + bytes([1, len(text)]) + text


def main():
    trace, target = sys.argv[1], sys.argv[2]
    store = None
    with open(trace, encoding="utf-8") as f:
        for line in f:
            event = json.loads(line)
            if event.get("ev") == "dump":
                store = event["state"]["store"]
    if store is None:
        sys.exit("no dump in " + trace)
    with open(target, "wb") as f:
        for key, value in sorted(store.items()):
            if key != "is_saved":
                f.write(record(key, value))


main()
