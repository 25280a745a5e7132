#!/usr/bin/env python3
"""Prints the benchmark figures of scripts/bench.sh as the Markdown tables of bench/README.md."""
import json
import re
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def runs(paths):
    for path in paths:
        with open(path) as f:
            for run in json.load(f)["benchmarks"]:
                if run.get("run_type", "iteration") == "iteration" and not run.get("error_occurred"):
                    yield run


def args(name):
    return dict(re.findall(r"(\w+):(-?\d+)", name))


def table_head(*cells):
    """Prints the header row of a Markdown table and the row under it."""
    print("| " + " | ".join(cells) + " |")
    print("|" + "---|" * len(cells))


def seconds(run):
    return run["real_time"] * UNIT[run["time_unit"]]


def main(paths):
    all_runs = list(runs(paths))
    by_kind = {}
    for run in all_runs:
        by_kind.setdefault(run["name"].split("/")[0], []).append(run)

    conditions = ["on the ground", "climbing", "banked turn", "crashed"]
    steps = {int(args(r["name"])["condition"]): seconds(r) for r in by_kind.get("BM_flight_step", [])}
    projections = {int(args(r["name"])["condition"]): seconds(r) for r in by_kind.get("BM_project_scene", [])}
    if steps:
        table_head("Flight", "flight_step with its projection", "project_scene alone")
        for c, label in enumerate(conditions):
            if c in steps:
                print(f"| {label} | {steps[c] * 1e9:.0f} ns | {projections.get(c, 0) * 1e9:.0f} ns |")
        print()

    for kind, label in (("BM_step_in_air", "flight_step alone"), ("BM_flight_step_in_air", "flight_step with its projection")):
        air = {(int(args(r["name"])["condition"]), int(args(r["name"])["air"])): seconds(r) for r in by_kind.get(kind, [])}
        if air:
            table_head(f"Flight ({label})", "still air", "wind, gusts, 4 thermals", "ratio", "16 thermals", "ratio")
            for c, name in enumerate(conditions):
                still = air.get((c, 0), 0.0)
                if still > 0:
                    typical, most = air.get((c, 1), 0.0), air.get((c, 2), 0.0)
                    print(f"| {name} | {still * 1e9:.0f} ns | {typical * 1e9:.0f} ns | {typical / still:.2f} | "
                          f"{most * 1e9:.0f} ns | {most / still:.2f} |")
            print()

    fills = {(int(args(r["name"])["w"]), int(args(r["name"])["h"])): seconds(r) for r in by_kind.get("BM_image_fill", [])}
    if by_kind.get("BM_render_frame"):
        table_head("Client size", "Page flip", "Weather", "render_frame", "one plain fill", "frame / fill", "of 30 ms")
        for r in by_kind["BM_render_frame"]:
            a = args(r["name"])
            w, h, pf = int(a["w"]), int(a["h"]), int(a["page_flip"])
            weather = "cloudy" if int(a["cloudy"]) else "clear"
            t = seconds(r)
            fill = fills.get((w, h), 0.0)
            ratio = t / fill if fill > 0 else 0.0
            print(f"| {w}x{h} | {'on' if pf else 'off'} | {weather} | {t * 1e6:.0f} µs | {fill * 1e6:.0f} µs | "
                  f"{ratio:.2f} | {100 * t / 0.030:.2f} % |")
        print()

    records = {int(args(r["name"])["cloudy"]): seconds(r) for r in by_kind.get("BM_record_frame", [])}
    if by_kind.get("BM_replay_frame"):
        table_head("The window's frame", "Weather", "the tick records it", "the paint replays it", "one plain fill",
                   "replay / fill", "of 30 ms")
        for r in by_kind["BM_replay_frame"]:
            a = args(r["name"])
            w, h, cloudy = int(a["w"]), int(a["h"]), int(a["cloudy"])
            t = seconds(r)
            fill = fills.get((w, h), 0.0)
            record = records.get(cloudy, 0.0)
            ratio = t / fill if fill > 0 else 0.0
            print(f"| {w}x{h} | {'cloudy' if cloudy else 'clear'} | {record * 1e6:.2f} µs | {t * 1e6:.0f} µs | "
                  f"{fill * 1e6:.0f} µs | {ratio:.2f} | {100 * (t + record) / 0.030:.2f} % |")
        print()

    if by_kind.get("BM_frame_tick"):
        table_head("Whole frame_tick (cloudy, no page flip)", "Steps", "Joystick", "Recorder", "Time", "per step",
                   "of 30 ms")
        for r in by_kind["BM_frame_tick"]:
            a = args(r["name"])
            t = seconds(r)
            n = int(a.get("steps", 1))
            axes = int(a.get("joystick_axes", 0))
            joystick = f"{axes} axes, read through SDL" if axes else "none"
            recorder = "on" if int(a.get("recording", 0)) else "off"
            print(f"| {a['w']}x{a['h']} | {n} | {joystick} | {recorder} | {t * 1e6:.1f} µs | {t / n * 1e9:.0f} ns | "
                  f"{100 * t / 0.030:.2f} % |")
        print()

    if by_kind.get("BM_record_tick"):
        table_head("The recorder's own work in a tick, a read recorded in every one", "Time", "of 30 ms")
        for r in by_kind["BM_record_tick"]:
            t = seconds(r)
            print(f"| the state copied, a read's record, a hash every 100th tick | {t * 1e9:.0f} ns | "
                  f"{100 * t / 0.030:.4f} % |")
        print()

    if by_kind.get("BM_read_joystick"):
        table_head("read_joystick through SDL, every axis and 8 buttons", "Time", "of 30 ms")
        for r in by_kind["BM_read_joystick"]:
            t = seconds(r)
            print(f"| {args(r['name'])['axes']} axes | {t * 1e9:.0f} ns | {100 * t / 0.030:.4f} % |")
        print()

    if by_kind.get("BM_timer_period"):
        table_head("Timer period", "Load", "Ticks", "Mean period", "Deviation p50", "p99", "worst")
        for r in by_kind["BM_timer_period"]:
            a = args(r["name"])
            load = "every core busy" if int(a["loaded"]) else "idle"
            print(f"| {a['period_ms']} ms | {load} | {r['ticks']:.0f} | {r['mean_period_ms']:.4f} ms | "
                  f"{r['p50_dev_us']:.0f} µs | {r['p99_dev_us']:.0f} µs | {r['worst_dev_us']:.0f} µs |")
        print()

    if by_kind.get("BM_paused_clock_cpu"):
        table_head("Minimised (frame_paused = 1), timer period", "Processor time of the process")
        for r in by_kind["BM_paused_clock_cpu"]:
            print(f"| {args(r['name'])['period_ms']} ms | {r['cpu_pct']:.3f} % of one core |")

    if by_kind.get("BM_report_command") or by_kind.get("BM_test_flights"):
        files = ["data/trner486.pla", "data/glider.pla", "data/racer.pla"]
        print("| avilo report | Time |")
        print("|---|---|")
        for r in by_kind.get("BM_report_command", []):
            print(f"| the three sample files, the whole command | {seconds(r) * 1e3:.0f} ms |")
        for r in by_kind.get("BM_test_flights", []):
            print(f"| the test flights of {files[int(args(r['name'])['plane'])]} alone | {seconds(r) * 1e3:.0f} ms |")


if __name__ == "__main__":
    main(sys.argv[1:])
