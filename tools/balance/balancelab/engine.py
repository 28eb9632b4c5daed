"""Plays a list of runs one by one or on a Dask cluster, recording each result once."""

import io
import logging
import os
import sys
import time
import zipfile

from .game import play_game


class ClusterError(Exception):
    pass


class Progress:
    """Runs done and left, runs per second and time to go, on one refreshed terminal line."""

    def __init__(self, total, already, stream=None, every=10.0):
        self.total = total
        self.done = already
        self.new = 0
        self.started = time.monotonic()
        self.stream = stream or sys.stderr
        self.tty = self.stream.isatty()
        self.every = 0.2 if self.tty else every
        self.last = 0.0
        self.shown = None

    def start(self):
        """Counts the rate from now: starting a cluster is not running games."""
        self.started = time.monotonic()

    def line(self):
        elapsed = max(time.monotonic() - self.started, 1e-9)
        rate = self.new / elapsed
        left = self.total - self.done
        eta = "--:--:--" if rate == 0 else _clock(left / rate)
        return f"{self.done}/{self.total} done, {left} left, {rate:.1f} runs/s, {eta} to go"

    def step(self, count=1):
        self.done += count
        self.new += count
        now = time.monotonic()
        if now - self.last >= self.every or self.done == self.total:
            self.last = now
            self._show()

    def _show(self):
        self.shown = self.done
        end = "" if self.tty else "\n"
        prefix = "\r\033[K" if self.tty else ""
        self.stream.write(f"{prefix}{self.line()}{end}")
        self.stream.flush()

    def finish(self):
        if self.shown != self.done:
            self._show()
        if self.tty:
            self.stream.write("\n")
        self.stream.flush()


def _clock(seconds):
    seconds = int(seconds + 0.5)
    return f"{seconds // 3600}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def run_serial(runs, store, sim, sim_sha, env, progress):
    progress.start()
    for run in runs:
        store.append(play_game(run, sim, sim_sha, env))
        progress.step()
    return []


def _package_zip():
    # Workers on other machines import the run code from this upload, not from their disk.
    here = os.path.dirname(os.path.abspath(__file__))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name in sorted(os.listdir(here)):
            if name.endswith(".py"):
                z.write(os.path.join(here, name), f"balancelab/{name}")
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"balancelab-{os.getpid()}.zip")
    with open(path, "wb") as f:
        f.write(buffer.getvalue())
    return path


def start_client(workers, scheduler, out=sys.stderr):
    """A Dask client on a fresh local cluster (one single-threaded worker process per core) or
    on the scheduler given."""
    from distributed import Client, LocalCluster

    logging.getLogger("distributed").setLevel(logging.ERROR)
    if scheduler:
        try:
            client = Client(scheduler, timeout=os.environ.get("BALANCE_CONNECT_TIMEOUT", "20s"))
        except (OSError, TimeoutError, ValueError) as e:
            raise ClusterError(f"--scheduler {scheduler}: {_one_line(e)}") from None
        cluster = None
        path = _package_zip()
        try:
            client.upload_file(path)
        finally:
            os.remove(path)
    else:
        cluster = LocalCluster(
            n_workers=workers or os.cpu_count(),
            threads_per_worker=1,
            processes=True,
            dashboard_address=":0",
            silence_logs=logging.ERROR,
            memory_limit=0,
        )
        client = Client(cluster)
    print(f"cluster: {scheduler or cluster.scheduler_address}, "
          f"{len(client.nthreads())} workers", file=out)
    print(f"dashboard: {_dashboard(client)}", file=out)
    return client, cluster


def _dashboard(client):
    try:
        import bokeh  # noqa: F401  the dashboard needs it; Debian 12 does not package it
    except ImportError:
        return f"{client.dashboard_link} (not served: the bokeh package is missing here)"
    return client.dashboard_link


def run_dask(runs, store, client, sim, sim_sha, env, progress):
    """Submits every run and records results as they finish. A run whose worker dies is
    rescheduled by Dask; only its one finished result is ever recorded. Returns the runs that
    could not be played, with the reason."""
    from distributed import as_completed

    progress.start()
    futures = [
        client.submit(play_game, run, sim, sim_sha, env, key=f"cubiklo-run-{run['key']}", pure=False,
                      retries=2)
        for run in runs
    ]
    failed = []
    by_key = {f.key: t for f, t in zip(futures, runs)}
    for future in as_completed(futures):
        run = by_key[future.key]
        if future.status == "finished":
            store.append(future.result())
        else:
            try:
                reason = _one_line(future.exception())
            except Exception as e:  # noqa: BLE001  a cancelled future has no exception to give
                reason = _one_line(e)
            failed.append((run, reason))
        future.release()
        progress.step()
    return failed


def _one_line(error):
    text = f"{type(error).__name__}: {error}".splitlines()
    return text[0] if text else type(error).__name__
