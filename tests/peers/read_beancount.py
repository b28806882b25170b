#!/usr/bin/python3
"""Prints what Beancount's loader makes of a ledger: its errors, the number of
transactions, the sum of each account and the fitid of each transaction."""
import collections
import sys

from beancount import loader
from beancount.core import data

entries, errors, _ = loader.load_file(sys.argv[1])
for error in errors:
    print("error|" + error.message)
transactions = [e for e in entries if isinstance(e, data.Transaction)]
print(f"transactions|{len(transactions)}")
sums = collections.defaultdict(lambda: collections.defaultdict(int))
for t in transactions:
    for posting in t.postings:
        sums[posting.account][posting.units.currency] += posting.units.number
for account in sorted(sums):
    for currency, number in sorted(sums[account].items()):
        print(f"{account}|{number}|{currency}")
for t in transactions:
    print(f"{t.date}|{t.payee}|{t.narration}|{t.meta.get('fitid')}")
