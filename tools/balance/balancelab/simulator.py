"""Finding the simulator and saying exactly which build it is."""

import os
import re
import subprocess

from .game import file_sha256

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
DEFAULT_SIM = os.path.join(REPO, "build", "release", "apps", "sim", "cubiklo-sim")


class SimulatorError(Exception):
    pass


def resolve(path):
    sim = os.path.abspath(path or os.environ.get("SIM") or DEFAULT_SIM)
    if not (os.path.isfile(sim) and os.access(sim, os.X_OK)):
        raise SimulatorError(f"{sim}: no simulator there; build it with make release or pass --sim PATH")
    return sim


def _git(*args):
    try:
        out = subprocess.run(["git", "-C", REPO, *args], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return out.stdout.strip() if out.returncode == 0 else None


def identify(sim):
    """Version, commit and a checksum of the binary, from --version when the build has it."""
    info = {"simulator": sim, "simulatorSha256": file_sha256(sim)}
    try:
        out = subprocess.run([sim, "--version"], capture_output=True, text=True, timeout=30)
        text = out.stdout.strip() if out.returncode == 0 else ""
    except (OSError, subprocess.TimeoutExpired):
        text = ""
    first = text.splitlines()[0] if text else ""
    # "cubiklo-sim 0.1 (commit 23a7212a18a6)", with "-modified" for a tree with local changes.
    found = re.match(r"\S+ (\S+) \(commit ([^)]+)\)", first)
    if found:
        info["simulatorVersion"] = found.group(1)
        info["simulatorCommit"] = found.group(2)
        info["versionFrom"] = "cubiklo-sim --version"
        info["versionText"] = first[:200]
        return info
    head = _git("rev-parse", "HEAD")
    dirty = _git("status", "--porcelain", "--untracked-files=no")
    info["simulatorVersion"] = None
    info["simulatorCommit"] = (head + ("-dirty" if dirty else "")) if head else None
    info["versionFrom"] = "git commit of the source tree (this cubiklo-sim has no --version)"
    return info


def data_folder(sim):
    """Where the build finds its game data, as its --version says; None for older builds,
    which look in the folder they were built for wherever they are."""
    try:
        out = subprocess.run([sim, "--version"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return None
    for line in out.stdout.splitlines() if out.returncode == 0 else []:
        if line.startswith("data: ") and os.path.isdir(line[6:].strip()):
            return line[6:].strip()
    return None
