#!/usr/bin/env python3
"""Reads what SDL's disk audio driver wrote (signed 16-bit little-endian samples, interleaved) and
prints the peak level and how many samples are not silent. With --expect loud or silent it exits 1
when the file is not so: loud means a peak of at least 1000 (a click at the config's volume peaks
far above), silent means every sample is 0."""
import argparse
import array
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("raw", help="the SDL_DISKAUDIOFILE of the run")
    parser.add_argument("--expect", choices=["loud", "silent"])
    args = parser.parse_args()
    samples = array.array("h")
    with open(args.raw, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) - len(data) % 2])
    if sys.byteorder != "little":
        samples.byteswap()
    peak = max((abs(s) for s in samples), default=0)
    audible = sum(1 for s in samples if s != 0)
    print(f"{args.raw}: {len(samples)} samples, peak {peak}, {audible} not silent")
    if not samples:
        print("the driver wrote nothing: no audio device was opened", file=sys.stderr)
        return 1
    if args.expect == "loud" and peak < 1000:
        print("expected a sound, found silence", file=sys.stderr)
        return 1
    if args.expect == "silent" and audible:
        print("expected silence, found sound", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
