#!/usr/bin/python3
"""Prints as JSON what hledger and ledger read from a journal and Beancount's loader from a
Beancount file: per transaction its code (the ID), payee and memo, and the tags each of the
first two found."""
import csv
import io
import json
import subprocess
import sys

from beancount import loader
from beancount.core import data

journal, beancount = sys.argv[1:3]


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


read = {"hledger": [], "ledger": [], "beancount": []}
seen = set()
for row in csv.DictReader(io.StringIO(run("hledger", "-f", journal, "print", "-O", "csv"))):
    if row["txnidx"] not in seen:
        seen.add(row["txnidx"])
        read["hledger"].append([row["code"], row["description"], row["comment"]])
read["hledger tags"] = run("hledger", "-f", journal, "tags").split()

ledger = run("ledger", "-f", journal, "--args-only", "reg", "^Assets:|^Liabilities:",
             "--format", "%(quoted(code)),%(quoted(payee)),%(quoted(xact.note))\n")
read["ledger"] = [row for row in csv.reader(io.StringIO(ledger), doublequote=False,
                                            escapechar="\\")]
read["ledger tags"] = run("ledger", "-f", journal, "--args-only", "tags").split()

entries, errors, _ = loader.load_file(beancount)
if errors:
    sys.exit(str(errors[0]))
for entry in entries:
    if isinstance(entry, data.Transaction):
        read["beancount"].append([entry.meta.get("fitid"), entry.payee or "",
                                  entry.narration or ""])
print(json.dumps(read))
