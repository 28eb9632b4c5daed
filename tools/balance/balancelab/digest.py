"""Boils a simulator trace (one JSON object per line) down to what the reports chart."""

import json

REQUEST_KINDS = ("PayRaise", "Holidays")


class TraceError(Exception):
    pass


def outcome_name(by, accepted):
    return f"{by}-{'accepted' if accepted else 'refused'}"


def digest_lines(lines):
    """The digest of a trace given as an iterable of text lines.

    money[i] is the money at the boundary that starts day i+1; expansions are [day, size, cost];
    hires, fires and jumps are the days they happened on; requests and answers are counted by
    kind (an answer is matched to the last request of the same employee); unlocks map each
    standing order to the day it became available; lostOnDay is null for a game still going.
    """
    digest = {
        "money": [],
        "expansions": [],
        "hires": [],
        "fires": [],
        "jumps": [],
        "requests": {k: 0 for k in REQUEST_KINDS},
        "answers": {k: {} for k in REQUEST_KINDS},
        "unlocks": {},
        "negativeDays": 0,
        "lostOnDay": None,
    }
    pending = {}
    for number, line in enumerate(lines, 1):
        if not line.strip():
            continue
        try:
            event = json.loads(line)
            name = event["event"]
            day = event["day"]
        except (ValueError, KeyError, TypeError):
            raise TraceError(f"trace line {number} is not an event: {line[:80]!r}") from None
        if name == "DayPassed":
            digest["money"].append(event["money"])
        elif name == "Expansion":
            digest["expansions"].append([day, event["size"], event["cost"]])
        elif name == "Hired":
            digest["hires"].append(day)
        elif name == "Fired":
            digest["fires"].append(day)
        elif name == "Jumped":
            digest["jumps"].append(day)
        elif name == "Request":
            kind = event["type"]
            digest["requests"][kind] = digest["requests"].get(kind, 0) + 1
            pending[event["employee"]] = kind
        elif name == "RequestAnswered":
            kind = pending.get(event["employee"], "unknown")
            answers = digest["answers"].setdefault(kind, {})
            outcome = outcome_name(event["by"], event["accepted"])
            answers[outcome] = answers.get(outcome, 0) + 1
        elif name == "Unlocked":
            digest["unlocks"].setdefault(event["group"], day)
        elif name == "NegativeDay":
            digest["negativeDays"] = max(digest["negativeDays"], event["count"])
        elif name == "Lose":
            digest["lostOnDay"] = day
    return digest


def digest_file(path):
    with open(path, encoding="utf-8") as f:
        return digest_lines(f)
