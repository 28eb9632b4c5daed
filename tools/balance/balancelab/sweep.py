"""Reads a sweep file and expands it into its runs, one per game of the simulator.

A sweep file is TOML:

    seeds = { first = 1, count = 1000 }     # or a list: [1, 2, 3]
    days = 100                              # or a list: [100, 365]
    policies = ["attentive", "random"]
    check = false                           # check the game's rules every frame
    random-tuning = false                   # draw designer values from each seed
    trace = true                            # keep a digest of each run's trace
    tuning = "my-tuning.toml"               # optional, relative to the sweep file

    [variants.base]                         # no overrides
    [variants.rich]
    "GameStats.InitialMoney" = 500          # any --set value, TOML syntax

    [vary]                                  # crossed with every variant
    "EmployeeStats.MoneyGenerated" = { from = 1, to = 3, step = 1 }
    "GameStats.DayDurationInSeconds" = [8, 12]
"""

import hashlib
import itertools
import json
import math
import os
import tomllib
from dataclasses import dataclass, field

POLICIES = ("idle", "attentive", "random", "auto")
TOP_KEYS = {"seeds", "days", "policies", "check", "random-tuning", "trace", "tuning", "variants", "vary"}
MAX_RUNS = 5_000_000
MAX_RANGE_VALUES = 10_000


class SweepError(Exception):
    """A sweep file that cannot be run; the message is one line naming the file."""


@dataclass
class Sweep:
    path: str
    text: str
    seeds: list
    days: list
    policies: list
    check: bool = False
    random_tuning: bool = False
    trace: bool = True
    tuning: str | None = None
    tuning_sha256: str | None = None
    variants: list = field(default_factory=list)  # (name, [sets]) in file order

    def runs(self):
        """Every run of the sweep, in a fixed order (seed-major so early results mix variants)."""
        out = []
        for seed, days, (variant, sets), policy in itertools.product(
            self.seeds, self.days, self.variants, self.policies
        ):
            out.append(make_run(variant, sets, policy, seed, days, self.check, self.random_tuning,
                                 self.trace, self.tuning, self.tuning_sha256))
        return out


def make_run(variant, sets, policy, seed, days, check=False, random_tuning=False, trace=True,
              tuning=None, tuning_sha256=None):
    run = {
        "variant": variant,
        "sets": list(sets),
        "policy": policy,
        "seed": seed,
        "days": days,
        "check": check,
        "randomTuning": random_tuning,
        "trace": trace,
        "tuningSha256": tuning_sha256,
    }
    # The key names what the run computes, so a result found under it can be reused as is.
    run["key"] = hashlib.sha256(json.dumps(run, sort_keys=True).encode()).hexdigest()[:20]
    run["tuning"] = tuning
    return run


def toml_literal(value):
    """The TOML text of a value, as --set expects it."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError(f"{value} is not a finite number")
        return repr(value)
    if isinstance(value, str):
        return json.dumps(value)
    if isinstance(value, list):
        return "[" + ", ".join(toml_literal(v) for v in value) + "]"
    raise ValueError(f"{value!r} cannot be passed to --set")


def _flatten(table, prefix=""):
    """{"GameStats": {"InitialMoney": 5}} and {"GameStats.InitialMoney": 5} both give one entry."""
    out = {}
    for key, value in table.items():
        name = f"{prefix}.{key}" if prefix else key
        if isinstance(value, dict):
            out.update(_flatten(value, name))
        else:
            out[name] = value
    return out


def _check_setting_name(where, name):
    if "." not in name.strip(".") or name.startswith(".") or name.endswith("."):
        raise ValueError(f"{where}: '{name}' should be Table.Key")


def _range_values(where, given):
    if isinstance(given, list):
        if not given:
            raise ValueError(f"{where}: the list of values is empty")
        return given
    if not isinstance(given, dict) or set(given) != {"from", "to", "step"}:
        raise ValueError(f"{where}: expected a list of values or {{ from = A, to = B, step = C }}")
    lo, hi, step = given["from"], given["to"], given["step"]
    if not all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in (lo, hi, step)):
        raise ValueError(f"{where}: from, to and step must be numbers")
    if step <= 0 or hi < lo:
        raise ValueError(f"{where}: needs step > 0 and from <= to")
    count = math.floor((hi - lo) / step + 1e-9) + 1
    if count > MAX_RANGE_VALUES:
        raise ValueError(f"{where}: {count} values, more than {MAX_RANGE_VALUES}")
    if all(isinstance(v, int) for v in (lo, hi, step)):
        return [lo + i * step for i in range(count)]
    # Rounded so that 0.1 steps print as 0.3, not 0.30000000000000004.
    return [round(lo + i * step, 10) for i in range(count)]


def _seeds(value):
    if isinstance(value, list):
        seeds = value
    elif isinstance(value, dict) and set(value) == {"first", "count"}:
        first, count = value["first"], value["count"]
        if not (isinstance(first, int) and isinstance(count, int)) or count < 1:
            raise ValueError("seeds: first and count must be whole numbers, count at least 1")
        seeds = list(range(first, first + count))
    else:
        raise ValueError("seeds: expected a list of seeds or { first = N, count = M }")
    if not seeds or not all(isinstance(s, int) and not isinstance(s, bool) and 0 <= s < 2**64 for s in seeds):
        raise ValueError("seeds: every seed must be a whole number from 0 to 2^64-1")
    if len(set(seeds)) != len(seeds):
        raise ValueError("seeds: a seed is listed twice")
    return seeds


def _int_list(name, value, lo, hi):
    values = value if isinstance(value, list) else [value]
    if not values or not all(isinstance(v, int) and not isinstance(v, bool) and lo <= v <= hi for v in values):
        raise ValueError(f"{name}: expected a whole number from {lo} to {hi}, or a list of them")
    return values


def _bool(data, name, default):
    value = data.get(name, default)
    if not isinstance(value, bool):
        raise ValueError(f"{name}: expected true or false")
    return value


def _variants(data):
    raw = data.get("variants", {"base": {}})
    if not isinstance(raw, dict) or not raw:
        raise ValueError("variants: expected at least one [variants.NAME] table")
    variants = []
    for name, table in raw.items():
        if not isinstance(table, dict):
            raise ValueError(f"variants.{name}: expected a table of Table.Key = value")
        sets = []
        for key, value in _flatten(table).items():
            _check_setting_name(f"variants.{name}", key)
            sets.append(f"{key}={toml_literal(value)}")
        variants.append((name, sets))
    vary = data.get("vary", {})
    if not isinstance(vary, dict):
        raise ValueError("vary: expected a table of Table.Key = values")
    axes = []
    for key, given in _flatten_vary(vary).items():
        _check_setting_name("vary", key)
        axes.append([(key, v) for v in _range_values(f"vary.{key}", given)])
    if not axes:
        return variants
    out = []
    for name, sets in variants:
        for combo in itertools.product(*axes):
            label = ", ".join(f"{k.split('.', 1)[1]}={toml_literal(v)}" for k, v in combo)
            out.append((f"{name}, {label}", sets + [f"{k}={toml_literal(v)}" for k, v in combo]))
    return out


def _flatten_vary(table, prefix=""):
    # A range is itself a table ({ from, to, step }), so flattening stops at one.
    out = {}
    for key, value in table.items():
        name = f"{prefix}.{key}" if prefix else key
        if isinstance(value, dict) and not ({"from", "to", "step"} & set(value)):
            out.update(_flatten_vary(value, name))
        else:
            out[name] = value
    return out


def _sha256_file(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def load_sweep(path):
    """Reads and checks a sweep file; raises SweepError with one line on any fault."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise SweepError(f"{path}: cannot be read ({e.strerror})") from None
    try:
        text = raw.decode("utf-8")
        data = tomllib.loads(text)
    except UnicodeDecodeError:
        raise SweepError(f"{path}: not UTF-8 text") from None
    except tomllib.TOMLDecodeError as e:
        raise SweepError(f"{path}: {e}") from None
    try:
        unknown = sorted(set(data) - TOP_KEYS)
        if unknown:
            raise ValueError(f"unknown key '{unknown[0]}' (known: {', '.join(sorted(TOP_KEYS))})")
        if "seeds" not in data:
            raise ValueError("seeds: missing")
        seeds = _seeds(data["seeds"])
        days = _int_list("days", data.get("days", 100), 1, 1_000_000)
        policies = data.get("policies", ["attentive"])
        if isinstance(policies, str):
            policies = [policies]
        if not isinstance(policies, list) or not policies:
            raise ValueError("policies: expected a list of policy names")
        for p in policies:
            if p not in POLICIES:
                raise ValueError(f"policies: unknown policy '{p}' (known: {', '.join(POLICIES)})")
        tuning = data.get("tuning")
        tuning_sha = None
        if tuning is not None:
            if not isinstance(tuning, str):
                raise ValueError("tuning: expected a file name")
            tuning = os.path.join(os.path.dirname(os.path.abspath(path)), tuning)
            try:
                tuning_sha = _sha256_file(tuning)
            except OSError as e:
                raise ValueError(f"tuning: {tuning} cannot be read ({e.strerror})") from None
        sweep = Sweep(
            path=os.path.abspath(path),
            text=text,
            seeds=seeds,
            days=days,
            policies=list(dict.fromkeys(policies)),
            check=_bool(data, "check", False),
            random_tuning=_bool(data, "random-tuning", False),
            trace=_bool(data, "trace", True),
            tuning=tuning,
            tuning_sha256=tuning_sha,
            variants=_variants(data),
        )
        count = len(seeds) * len(sweep.days) * len(sweep.variants) * len(sweep.policies)
        if count > MAX_RUNS:
            raise ValueError(f"{count} runs, more than {MAX_RUNS}")
    except ValueError as e:
        raise SweepError(f"{path}: {e}") from None
    return sweep
