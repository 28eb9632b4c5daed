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
from .game import command, failure_reason, make_sanitizer_env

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


def preflight(plan, sim):
    """Lets the simulator's own loader judge every variant's values before the sweep starts."""

    def check(variant):
        name, sets = variant
        run = sweep.make_run(name, sets, "idle", 1, 1, tuning=plan.tuning)
        run["trace"] = False
        argv = command(run, sim) + ["--dt", "1"]
        out = subprocess.run(argv, capture_output=True, text=True, errors="replace", stdin=subprocess.DEVNULL)
        if out.returncode == EXIT_BAD_INPUT:
            reason = failure_reason(out.stderr, out.returncode).removeprefix("cubiklo-sim: ")
            return f"{plan.path}: variant '{name}': {reason}"
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for fault in pool.map(check, plan.variants):
            if fault:
                raise sweep.SweepError(fault)


def _header(kind, info, plan=None):
    header = {"record": "sweep", "kind": kind,
              "started": datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0).isoformat(), **info}
    if plan is not None:
        header["sweepFile"] = plan.path
        header["sweepText"] = plan.text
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


def execute(runs, results, args, sim, sim_sha, env):
    """Runs what is missing from `results`; returns (runs that could not be played, stopped)."""
    todo = [t for t in runs if t["key"] not in results.done]
    already = len(runs) - len(todo)
    if results.dropped_bytes:
        print(f"{results.path}: dropped an unfinished last line ({results.dropped_bytes} bytes)", file=sys.stderr)
    print(f"{len(runs)} runs, {already} already in {results.path}, {len(todo)} to go", file=sys.stderr)
    progress = engine.Progress(len(runs), already)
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
    for run, reason in failed[:10]:
        print(f"could not run {run['variant']} / {run['policy']} / seed {run['seed']}: {reason}",
              file=sys.stderr)
    if failed:
        print(f"{len(failed)} runs could not be run; run the same command again to retry them", file=sys.stderr)
        return 1
    return 0


def cmd_run(args):
    plan = sweep.load_sweep(args.sweep)
    sim = simulator.resolve(args.sim)
    preflight(plan, sim)
    info = simulator.identify(sim)
    out = args.out or os.path.splitext(os.path.basename(plan.path))[0] + ".results.jsonl"
    results = _open_results(out, _header("sweep", info, plan), compare_text=True)
    print(f"simulator: {sim} ({_describe(info)})", file=sys.stderr)
    runs = plan.runs()
    failed, stopped = execute(runs, results, args, sim, info["simulatorSha256"], make_sanitizer_env())
    code = _report_unrun(failed, stopped, out)
    if code == 0:
        done, _, _ = store.read_records(out)
        keys = {t["key"] for t in runs}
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
    runs = [sweep.make_run("soak", [], "random", seed, args.days, check=True, random_tuning=True, trace=False)
             for seed in range(args.first, args.first + args.seeds)]
    env = make_sanitizer_env()
    with tempfile.TemporaryDirectory(prefix="balance-soak-") as tmp:
        sim = shown
        if not args.scheduler:
            # A copy: rebuilding the simulator during a long soak must not fail the seeds after.
            # The copy looks for its game data next to itself, so it is told where the original's is.
            data = simulator.data_folder(shown)
            if data and "CUBIKLO_ASSETS" not in os.environ:
                env["CUBIKLO_ASSETS"] = data
            sim = os.path.join(tmp, "cubiklo-sim")
            shutil.copy2(shown, sim)
        info = simulator.identify(sim)
        out = args.out or os.path.join(tmp, "soak.results.jsonl")
        results = _open_results(out, _header("soak", info), compare_text=False)
        failed, stopped = execute(runs, results, args, sim, info["simulatorSha256"], env)
        code = _report_unrun(failed, stopped, out)
        if stopped:
            return code
        records, _, _ = store.read_records(out)
    recorded = {r["key"]: r for r in records if r["record"] == "run"}
    passed = broken = 0
    flags = "--policy random --check --random-tuning"
    for run in runs:
        record = recorded.get(run["key"])
        if record is None:
            continue
        if record["exit"] == 0:
            passed += 1
            continue
        broken += 1
        print(f"seed {run['seed']} failed: {record.get('log', {}).get('reason', 'exit code non-zero')}")
        print(f"  reproduce: {shown} {flags} --days {args.days} --seed {run['seed']}")
    print(f"{passed} passed, {broken + len(failed)} failed")
    return 1 if broken or failed else code
