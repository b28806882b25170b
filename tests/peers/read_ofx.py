#!/usr/bin/python3
"""Prints what Python's ofxparse reads from an OFX file: each account, then its
transactions."""
import sys

from ofxparse import OfxParser

with open(sys.argv[1], "rb") as file:
    ofx = OfxParser.parse(file)
for account in ofx.accounts:
    statement = account.statement
    print("|".join(["account", account.account_id, str(account.type), statement.currency,
                    str(getattr(statement, "balance", "")), f"{statement.start_date:%Y-%m-%d}",
                    f"{statement.end_date:%Y-%m-%d}"]))
    for t in statement.transactions:
        print("|".join([f"{t.date:%Y-%m-%d}", str(t.amount), t.id, t.type, t.payee, t.memo,
                        t.checknum or ""]))
