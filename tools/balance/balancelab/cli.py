"""Command line of the balance lab: run, report, soak."""

import argparse
import concurrent.futures
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

from . import engine, simulator, store, sweep
from .task import command, failure_reason, make_sanitizer_env

EXIT_BAD_INPUT = 2
EXIT_STOPPED = 130


class Failure(Exception):
    """Ends the command with one line on stderr."""


def _parser():
    p = argparse.ArgumentParser(prog="balance", description="Seeded cubiklo-sim sweeps on a Dask cluster.")
    sub = p.add_subparsers(dest="command", required=True)

    def cluster_options(q):
        where = q.add_mutually_exclusive_group()
        where.add_argument("--workers", type=_positive, help="worker processes of the local cluster (default: one per core)")
        where.add_argument("--scheduler", metavar="tcp://HOST:PORT", help="use an existing Dask cluster")
        where.add_argument("--serial", action="store_true", help="no cluster: run the games one after another here")
        q.add_argument("--sim", help="the simulator (default: $SIM, else the release build of this tree)")

    run = sub.add_parser("run", help="run a sweep, or the part of it not yet in its results file")
    run.add_argument("sweep", help="the sweep file (TOML)")
    run.add_argument("--out", help="results file (default: SWEEP-NAME.results.jsonl in the current directory)")
    cluster_options(run)

    report = sub.add_parser("report", help="write an HTML page of charts from a results file")
    report.add_argument("results")
    report.add_argument("--against", metavar="OTHER", help="a baseline results file to compare with")
    report.add_argument("--out", help="the page (default: RESULTS with .html)")

    soak = sub.add_parser("soak", help="random players on random tunings, rules checked, in a sanitizer build")
    soak.add_argument("--seeds", type=_positive, required=True)
    soak.add_argument("--days", type=_positive, default=500)
    soak.add_argument("--first", type=int, default=1)
    soak.add_argument("--out", help="keep the results here (resumable); default: a temporary file")
    cluster_options(soak)
    return p


def _positive(text):
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a whole number") from None
    if value < 1:
        raise argparse.ArgumentTypeError(f"{value} is less than 1")
    return value


def main(argv):
    args = _parser().parse_args(argv)
    try:
        if args.command == "run":
            return cmd_run(args)
        if args.command == "report":
            from . import report

            return report.cmd_report(args)
        return cmd_soak(args)
    except (Failure, sweep.SweepError, store.ResultsError, simulator.SimulatorError, engine.ClusterError) as e:
        print(f"balance: {e}", file=sys.stderr)
        return EXIT_BAD_INPUT


def preflight(spec, sim):
    """Lets the simulator's own loader judge every variant's values before the sweep starts."""

    def check(variant):
        name, sets = variant
        task = sweep.make_task(name, sets, "idle", 1, 1, tuning=spec.tuning)
        task["trace"] = False
        argv = command(task, sim) + ["--dt", "1"]
        out = subprocess.run(argv, capture_output=True, text=True, errors="replace", stdin=subprocess.DEVNULL)
        if out.returncode == EXIT_BAD_INPUT:
            reason = failure_reason(out.stderr, out.returncode).removeprefix("cubiklo-sim: ")
            return f"{spec.path}: variant '{name}': {reason}"
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for fault in pool.map(check, spec.variants):
            if fault:
                raise sweep.SweepError(fault)


def _header(kind, info, sweep_spec=None):
    header = {"record": "sweep", "kind": kind,
              "started": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"), **info}
    if sweep_spec is not None:
        header["sweepFile"] = sweep_spec.path
        header["sweepText"] = sweep_spec.text
    return header


def _open_results(path, header, compare_text):
    results = store.ResultsFile(path)
    if results.headers:
        last = results.headers[-1]
        if last.get("simulatorSha256") != header["simulatorSha256"]:
            results.close()
            raise Failure(f"{path} holds runs of another cubiklo-sim build (commit "
                          f"{last.get('simulatorCommit')}); finish it with that build or pass --out NEW")
    if not results.headers or (compare_text and results.headers[-1].get("sweepText") != header.get("sweepText")):
        results.append(header)
    return results


def execute(tasks, results, args, sim, sim_sha, env):
    """Runs what is missing from `results`; returns (tasks that could not run, stopped)."""
    todo = [t for t in tasks if t["key"] not in results.done]
    already = len(tasks) - len(todo)
    if results.dropped_bytes:
        print(f"{results.path}: dropped an unfinished last line ({results.dropped_bytes} bytes)", file=sys.stderr)
    print(f"{len(tasks)} runs, {already} already in {results.path}, {len(todo)} to go", file=sys.stderr)
    progress = engine.Progress(len(tasks), already)
    if not todo:
        return [], False
    client = cluster = None
    try:
        if args.serial:
            failed = engine.run_serial(todo, results, sim, sim_sha, env, progress)
        else:
            client, cluster = engine.start_client(args.workers, args.scheduler)
            failed = engine.run_dask(todo, results, client, sim, sim_sha, env, progress)
        progress.finish()
        return failed, False
    except KeyboardInterrupt:
        progress.finish()
        return [], True
    finally:
        results.close()
        if client is not None:
            client.close()
        if cluster is not None:
            cluster.close()


def _report_unrun(failed, stopped, path):
    if stopped:
        print(f"stopped; run the same command again to do the rest (finished runs are kept in {path})",
              file=sys.stderr)
        return EXIT_STOPPED
    for task, reason in failed[:10]:
        print(f"could not run {task['variant']} / {task['policy']} / seed {task['seed']}: {reason}",
              file=sys.stderr)
    if failed:
        print(f"{len(failed)} runs could not be run; run the same command again to retry them", file=sys.stderr)
        return 1
    return 0


def cmd_run(args):
    spec = sweep.load_sweep(args.sweep)
    sim = simulator.resolve(args.sim)
    preflight(spec, sim)
    info = simulator.identify(sim)
    out = args.out or os.path.splitext(os.path.basename(spec.path))[0] + ".results.jsonl"
    results = _open_results(out, _header("sweep", info, spec), compare_text=True)
    print(f"simulator: {sim} ({_describe(info)})", file=sys.stderr)
    tasks = spec.tasks()
    failed, stopped = execute(tasks, results, args, sim, info["simulatorSha256"], make_sanitizer_env())
    code = _report_unrun(failed, stopped, out)
    if code == 0:
        done, _, _ = store.read_records(out)
        keys = {t["key"] for t in tasks}
        bad = sum(1 for r in done if r["record"] == "run" and r["key"] in keys and r["exit"] != 0)
        if bad:
            print(f"{bad} games ended with a non-zero exit code (see their log field)", file=sys.stderr)
        print(f"results: {out}", file=sys.stderr)
    return code


def _describe(info):
    if info.get("versionFrom", "").startswith("cubiklo-sim"):
        return f"version {info['simulatorVersion']}, commit {info['simulatorCommit']}"
    return f"commit {info['simulatorCommit']} from git: {info['versionFrom']}"


def cmd_soak(args):
    shown = simulator.resolve(args.sim)
    tasks = [sweep.make_task("soak", [], "random", seed, args.days, check=True, random_tuning=True, trace=False)
             for seed in range(args.first, args.first + args.seeds)]
    with tempfile.TemporaryDirectory(prefix="balance-soak-") as tmp:
        sim = shown
        if not args.scheduler:
            # A copy: rebuilding the simulator during a long soak must not fail the seeds after.
            sim = os.path.join(tmp, "cubiklo-sim")
            shutil.copy2(shown, sim)
        info = simulator.identify(sim)
        out = args.out or os.path.join(tmp, "soak.results.jsonl")
        results = _open_results(out, _header("soak", info), compare_text=False)
        failed, stopped = execute(tasks, results, args, sim, info["simulatorSha256"], make_sanitizer_env())
        code = _report_unrun(failed, stopped, out)
        if stopped:
            return code
        records, _, _ = store.read_records(out)
    runs = {r["key"]: r for r in records if r["record"] == "run"}
    passed = broken = 0
    flags = "--policy random --check --random-tuning"
    for task in tasks:
        record = runs.get(task["key"])
        if record is None:
            continue
        if record["exit"] == 0:
            passed += 1
            continue
        broken += 1
        print(f"seed {task['seed']} failed: {record.get('log', {}).get('reason', 'exit code non-zero')}")
        print(f"  reproduce: {shown} {flags} --days {args.days} --seed {task['seed']}")
    print(f"{passed} passed, {broken + len(failed)} failed")
    return 1 if broken or failed else code
