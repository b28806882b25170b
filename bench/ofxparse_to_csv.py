#!/usr/bin/python3
"""ofxparse_to_csv.py STATEMENT OUT.csv: the comparison point for bench/compare.sh.

Reads an OFX statement with the ofxparse library (Debian package python3-ofxparse) and
writes one CSV line per transaction with the columns that a bank statement fills in
ravelle's CSV file, so that both programs do comparable work: parse every transaction and
write it out as text.
"""
import csv
import sys

import ofxparse


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: ofxparse_to_csv.py STATEMENT OUT.csv")
    with open(sys.argv[1], "rb") as statement:
        ofx = ofxparse.OfxParser.parse(statement)
    with open(sys.argv[2], "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out)
        writer.writerow(["Row #", "Date", "Payee", "Amount", "Memo", "Check #",
                         "Unique Trans. ID", "DEBIT/CREDIT", "Account #"])
        row = 0
        for account in ofx.accounts:
            for transaction in account.statement.transactions:
                row += 1
                writer.writerow([row, transaction.date.strftime("%m/%d/%Y"), transaction.payee,
                                 "%.2f" % transaction.amount, transaction.memo,
                                 transaction.checknum, transaction.id, transaction.type.upper(),
                                 account.account_id])


if __name__ == "__main__":
    main()
