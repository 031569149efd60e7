#!/usr/bin/env python3
"""Turns the benchmark programs' JSON output and the peer stage lines into one Markdown table."""
import json
import pathlib
import re
import sys


def benchmark_rows(folder):
    rows = []
    for path in sorted(folder.glob("bench_*.json")):
        data = json.loads(path.read_text())
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            counters = {k: v for k, v in b.items() if k.endswith("_ms") or k.endswith("floor")}
            extra = ", ".join(f"{k}={v:.4g}" for k, v in sorted(counters.items()))
            rows.append((path.stem, b["name"], b["real_time"], b["time_unit"], extra))
    return rows


def peer_rows(folder):
    text = (folder / "peer.txt").read_text() if (folder / "peer.txt").exists() else ""
    runs = {}
    for line in text.splitlines():
        m = re.match(r"(peer|godot) N=(\d+) M=(\d+) .*?frame_ms_median=([0-9.]+)", line)
        if m:
            runs.setdefault((int(m[2]), int(m[3])), {})[m[1]] = float(m[4])
    return sorted(runs.items())


def main():
    folder = pathlib.Path(sys.argv[1])
    print("# Benchmark figures of this machine\n")
    print("Written by `make bench`; compare with the previous commit's table in review.\n")
    print("| program | benchmark | time | unit | counters |")
    print("| --- | --- | --- | --- | --- |")
    for prog, name, time, unit, extra in benchmark_rows(folder):
        print(f"| {prog} | {name} | {time:.4g} | {unit} | {extra} |")
    peers = peer_rows(folder)
    if peers:
        print("\nPeer stage, frame median, each configuration on both engines one after the other.\n")
        print("| configuration | ours (ms) | reference (ms) | ours / reference |")
        print("| --- | --- | --- | --- |")
        for (n, m), r in peers:
            ours, ref = r.get("peer"), r.get("godot")
            ratio = f"{ours / ref:.3f}" if ours and ref else "-"
            ref_text = f"{ref:.3f}" if ref else "-"
            print(f"| N={n} M={m} | {ours:.3f} | {ref_text} | {ratio} |")


if __name__ == "__main__":
    main()
