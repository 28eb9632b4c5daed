"""The JSON-lines results file of a sweep: sweep headers, then one line per finished run.

Only the process that drives the sweep writes here, one whole line per finished run, so a
run is recorded once however many workers computed it; a line cut short by a crash is
dropped when the file is opened again and that run is simply done again.
"""

import json
import os


class ResultsError(Exception):
    pass


def read_records(path):
    """Every complete record of a results file, and the byte length of its complete part."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise ResultsError(f"{path}: cannot be read ({e.strerror})") from None
    good = data.rfind(b"\n") + 1
    records = []
    for number, line in enumerate(data[:good].splitlines(), 1):
        if not line.strip():
            continue
        try:
            record = json.loads(line)
        except ValueError:
            raise ResultsError(f"{path}: line {number} is not JSON; is this a results file?") from None
        if not isinstance(record, dict) or record.get("record") not in ("sweep", "run"):
            raise ResultsError(f"{path}: line {number} is not a sweep or run record")
        records.append(record)
    return records, good, len(data) - good


class ResultsFile:
    def __init__(self, path):
        self.path = path
        self.headers = []
        self.done = {}
        self.dropped_bytes = 0
        good = 0
        if os.path.exists(path):
            records, good, self.dropped_bytes = read_records(path)
            for r in records:
                if r["record"] == "sweep":
                    self.headers.append(r)
                else:
                    self.done.setdefault(r["key"], r)
        self._file = open(path, "ab")
        if self.dropped_bytes:
            self._file.truncate(good)

    def append(self, record):
        if record.get("record") == "run":
            if record["key"] in self.done:
                return False
            self.done[record["key"]] = record
        line = json.dumps(record, separators=(",", ":"), sort_keys=True).encode() + b"\n"
        # One write per line: a kill lands between lines, or leaves a tail the next open drops.
        self._file.write(line)
        self._file.flush()
        return True

    def close(self):
        if self._file:
            self._file.flush()
            os.fsync(self._file.fileno())
            self._file.close()
            self._file = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
