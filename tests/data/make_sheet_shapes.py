#!/usr/bin/python3
"""make_sheet_shapes.py FOLDER: writes small spreadsheet files, each in one shape people keep
cellars in, with writers that are not ours (openpyxl, XlsxWriter, odfpy)."""
import os
import sys

import openpyxl
import xlsxwriter
from odf.opendocument import OpenDocumentSpreadsheet
from odf.style import Style, TableProperties
from odf.table import Table, TableCell, TableRow
from odf.text import P

HEADER = ["Quantity", "Appelation", "Vintage", "Price"]
folder = sys.argv[1]


def path(name):
    return os.path.join(folder, name)


def add_rows(sheet, rows):
    for row in rows:
        sheet.append(row)


# The cellar on the second sheet, behind an empty summary.
book = openpyxl.Workbook()
book.active.title = "Résumé"
add_rows(book.create_sheet("Cave"), [HEADER, [6, "Pauillac", 1998, 14.5], [12, "Chablis", 2015, 9]])
book.save(path("second_sheet.xlsx"))

# A hidden first sheet of working notes that looks like a cellar.
book = openpyxl.Workbook()
book.active.title = "Notes"
add_rows(book.active, [HEADER, [99, "Hidden", 2000, 1]])
book.active.sheet_state = "hidden"
add_rows(book.create_sheet("Cave"), [HEADER, [6, "Pauillac", 1998, 14.5]])
book.save(path("hidden_first.xlsx"))

# A chart sheet first, as XlsxWriter makes one.
book = xlsxwriter.Workbook(path("chart_first.xlsx"))
chart_sheet = book.add_chartsheet("Graph")
data = book.add_worksheet("Cave")
for r, row in enumerate([HEADER, [6, "Pauillac", 1998, 14.5], [12, "Chablis", 2015, 9]]):
    data.write_row(r, 0, row)
chart = book.add_chart({"type": "column"})
chart.add_series({"values": "=Cave!$A$2:$A$3"})
chart_sheet.set_chart(chart)
book.close()

# A price computed by a formula, stored as Excel stores it; and 0.1 + 0.2.
book = xlsxwriter.Workbook(path("computed_price.xlsx"))
sheet = book.add_worksheet("Cave")
sheet.write_row(0, 0, HEADER)
sheet.write_row(1, 0, [6, "Pauillac", 1998])
sheet.write_formula(1, 3, "=24.9*1.2", None, 29.879999999999995)
sheet.write_row(2, 0, [1, "Chablis", 2015, 0.1 + 0.2])
book.close()

# A formula that openpyxl writes without computing it.
book = openpyxl.Workbook()
add_rows(book.active, [HEADER, ["=3*2", "Pauillac", 1998, 14.5]])
book.save(path("formula_without_value.xlsx"))


def ods_row(values):
    row = TableRow()
    for value in values:
        if value is None:
            row.addElement(TableCell())
        elif isinstance(value, str) and value.startswith("of:"):
            row.addElement(TableCell(formula=value))
        elif isinstance(value, str):
            cell = TableCell(valuetype="string")
            cell.addElement(P(text=value))
            row.addElement(cell)
        else:
            cell = TableCell(valuetype="float", value=value)
            cell.addElement(P(text=str(value)))
            row.addElement(cell)
    return row


def ods(name, tables):
    document = OpenDocumentSpreadsheet()
    hidden = Style(name="hidden", family="table")
    hidden.addElement(TableProperties(display="false"))
    document.automaticstyles.addElement(hidden)
    for table_name, is_hidden, rows in tables:
        table = Table(name=table_name, stylename=hidden if is_hidden else None)
        for values in rows:
            table.addElement(ods_row(values))
        document.spreadsheet.addElement(table)
    document.save(path(name))


# A title and a blank row above the header; a blank row among the bottles, then a bad date.
ods("title_and_blank_rows.ods",
    [("Cave", False, [["Ma cave"], [None], HEADER + ["Purchase"], [6, "Pauillac", 1998, 14.5],
                      [None], [12, "Chablis", 2015, 9, "not a date"]])])

# A hidden first table, and a formula odfpy writes without a value.
ods("hidden_first_and_formula.ods",
    [("Notes", True, [HEADER, [99, "Hidden", 2000, 1]]),
     ("Cave", False, [HEADER, ["of:=3*2", "Pauillac", 1998, 14.5]])])
