#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook: per sheet its name, frozen cell, filter and
column widths, then each row, each cell with its kind (text, number, date, or formula)."""
import sys

from openpyxl import load_workbook
from openpyxl.utils import get_column_letter


def cell_text(cell):
    if cell.value is None:
        return ""
    if cell.data_type == "f":
        return f"formula:{cell.value}"
    if cell.is_date:
        return f"date:{cell.value:%Y-%m-%d}/{cell.number_format}"
    if cell.data_type == "n":
        return f"number:{cell.value:g}/{cell.number_format}"
    return f"text:{cell.value}"


book = load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("|".join(["sheet", sheet.title, str(sheet.freeze_panes), str(sheet.auto_filter.ref)]))
    print("widths|" + "|".join(f"{sheet.column_dimensions[get_column_letter(c)].width:g}"
                               for c in range(1, sheet.max_column + 1)))
    for row in sheet.iter_rows():
        print("|".join(cell_text(cell) for cell in row).rstrip("|"))
