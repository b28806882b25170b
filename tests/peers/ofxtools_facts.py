#!/usr/bin/python3
"""Reads an OFX file with ofxtools, which checks every element against the types and lengths
that OFX gives it and refuses the file on the first fault, and prints what it read: each
statement, then its transactions."""
import sys

from ofxtools.Parser import OFXTree

tree = OFXTree()
tree.parse(sys.argv[1])
ofx = tree.convert()


def text(value):
    return "" if value is None else str(value)


for statement in ofx.statements:
    print("|".join(["statement", statement.account.acctid, statement.curdef,
                    text(statement.balance.balamt)]))
    for t in statement.transactions:
        print("|".join([f"{t.dtposted:%Y-%m-%d}", text(t.trnamt), t.fitid, text(t.checknum),
                        text(t.name), text(t.memo)]))
