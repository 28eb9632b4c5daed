"""One game of the simulator: what a Dask worker does for each run of a sweep."""

import ctypes
import hashlib
import json
import os
import signal
import socket
import subprocess
import tempfile
import time

from . import digest as trace_digest

# Fields of the simulator's summary that depend on the machine, not on the game.
WALL_FIELDS = ("wallSeconds", "simSecondsPerWallSecond")
# Parts of a record that say how and where it ran; every other field is the same on any cluster.
VOLATILE = ("timing", "log")
FAILURE_MARKS = ("broken rule", "ERROR", "runtime error", "cubiklo-sim:")

_PR_SET_PDEATHSIG = 1
_sha_cache = {}


class SimulatorMismatch(Exception):
    pass


def _die_with_parent():
    # A worker killed mid-run must not leave its game running: the run runs again elsewhere.
    # The forking thread waits on the child, so it outlives it and the signal only fires when
    # the worker process itself dies.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    except (OSError, AttributeError):
        pass


def file_sha256(path):
    st = os.stat(path)
    key = (path, st.st_mtime_ns, st.st_size)
    if key not in _sha_cache:
        h = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
        _sha_cache[key] = h.hexdigest()
    return _sha_cache[key]


def command(run, sim, trace_path=None):
    argv = [sim, "--seed", str(run["seed"]), "--policy", run["policy"], "--days", str(run["days"])]
    for s in run["sets"]:
        argv += ["--set", s]
    if run.get("tuning"):
        argv += ["--tuning", run["tuning"]]
    if run["check"]:
        argv.append("--check")
    if run["randomTuning"]:
        argv.append("--random-tuning")
    if trace_path:
        argv += ["--trace", trace_path]
    return argv


def failure_reason(stderr, returncode):
    for line in stderr.splitlines():
        if any(mark in line for mark in FAILURE_MARKS):
            return line[:200]
    if returncode < 0:
        return f"killed by signal {-returncode}"
    return f"exit code {returncode}"


def play_game(run, sim, sim_sha256=None, env=None):
    """Runs one game and returns its record. Raises only for faults of the machine, never of the game."""
    started = time.monotonic()
    if sim_sha256 is not None and file_sha256(sim) != sim_sha256:
        raise SimulatorMismatch(f"{socket.gethostname()}: {sim} is a different build from the one the sweep started with")
    run_env = dict(os.environ)
    run_env.update(env or {})
    with tempfile.TemporaryDirectory(prefix="balance-") as tmp:
        trace_path = os.path.join(tmp, "trace.jsonl") if run["trace"] else None
        proc = subprocess.run(
            command(run, sim, trace_path),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            errors="replace",
            env=run_env,
            preexec_fn=_die_with_parent,
        )
        digest = None
        digest_error = None
        if trace_path and os.path.exists(trace_path):
            try:
                digest = trace_digest.digest_file(trace_path)
            except trace_digest.TraceError as e:
                digest_error = str(e)
    summary = None
    for line in reversed(proc.stdout.splitlines()):
        if line.startswith("{"):
            try:
                summary = json.loads(line)
            except ValueError:
                pass
            break
    wall = {}
    if summary is not None:
        wall = {k: summary.pop(k) for k in WALL_FIELDS if k in summary}
    record = {"record": "run"}
    record.update({k: v for k, v in run.items() if k != "tuning"})
    record["exit"] = proc.returncode
    record["summary"] = summary
    record["digest"] = digest
    record["timing"] = {
        "runSeconds": round(time.monotonic() - started, 6),
        "worker": f"{socket.gethostname()}:{os.getpid()}",
        **wall,
    }
    if proc.returncode != 0 or digest_error:
        # Sanitizer reports carry addresses that differ from run to run: kept apart from the result.
        record["log"] = {
            "reason": digest_error or failure_reason(proc.stderr, proc.returncode),
            "stderrTail": proc.stderr[-4000:],
        }
    return record


def make_sanitizer_env():
    """The sanitizer settings of this shell, passed on so that workers elsewhere check alike."""
    names = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
    return {n: os.environ[n] for n in names if n in os.environ}
