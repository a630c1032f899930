"""Checks an exported .xlsx with openpyxl, independently of bidsim's own code:
the sheet's shown texts, colours and strike-out against the project as
`bidsim-cli show` prints it, and the sheet and print set-up.

usage: check_exported_xlsx.py OUT.xlsx SHOW.json"""
import json
import sys

import openpyxl


def shown(cell):
    """The text a spreadsheet shows for a cell with these simple formats."""
    value = cell.value
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    fmt = cell.number_format
    if fmt == "0":
        return "%d" % round(value)
    if fmt.startswith("0."):
        return "%.*f" % (len(fmt) - 2, value)
    raise AssertionError("%s: unexpected number format %r" % (cell.coordinate, fmt))


def fail(message):
    print("check_exported_xlsx: " + message)
    sys.exit(1)


def main():
    workbook = openpyxl.load_workbook(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        project = json.load(f)
    ws = workbook.active
    if ws["A1"].value != "工程评标信息表":
        fail("title is %r" % ws["A1"].value)
    texts = project["texts"]
    lines = [str(c.value) for row in ws.iter_rows(max_row=14) for c in row if c.value is not None]
    for expected in ("工程名称：" + texts["TxtGcName"], "商务标最高限价：" + texts["TxtHightCost"],
                     "评标基准价：" + texts["TxtStandCost"]):
        if expected not in lines:
            fail("report line %r missing from %r" % (expected, lines))
    if "method" in project:
        # The method's name and formula lines (with the run's figures) replace the standard rule lines.
        named = [line for line in lines if line.startswith("评标办法：")]
        formulas = [line for line in lines if "（" in line and "=" in line]
        if len(named) != 1 or not formulas or any(line.startswith("评标基准价=") for line in lines):
            fail("method lines missing or standard lines left in %r" % lines)
        remarks = [row["cells"][4] for row in project["rows"] if len(row["cells"]) > 4]
        if "不参与平均" not in remarks:
            fail("no bid is remarked as left out of the average: %r" % remarks)
    else:
        rule_lines = [line for line in lines if line.startswith("评标基准价=")]
        if len(rule_lines) != 1:
            fail("the standard rule lines are missing from %r" % lines)
        # A K factor other than 1 is named after the rule, so that the base price can be reproduced.
        try:
            k = float(project["kFactor"])
        except ValueError:
            k = 1.0
        k_text = repr(k)[:-2] if repr(k).endswith(".0") else repr(k)
        if k != 1.0 and not rule_lines[0].endswith("×" + k_text):
            fail("the base price line %r does not name K = %s" % (rule_lines[0], k_text))
        if k == 1.0 and "×" in rule_lines[0]:
            fail("the base price line %r names a K of 1" % rule_lines[0])

    header_row = next(r for r in range(1, ws.max_row + 1) if ws.cell(r, 1).value == "序号")
    headers = [ws.cell(header_row, c).value for c in range(1, ws.max_column + 1)]
    if headers != ["序号", "投标单位名称", "报价(元)", "商务标得分", "状态", "备注"]:
        fail("header row is %r (the hidden column must be absent)" % headers)
    if ws.freeze_panes != "A%d" % (header_row + 1):
        fail("frozen at %r" % ws.freeze_panes)
    if ws.print_title_rows != "$%d:$%d" % (header_row, header_row):
        fail("repeated rows %r" % ws.print_title_rows)
    if str(ws.page_setup.paperSize) != "9" or not ws.sheet_properties.pageSetUpPr.fitToPage:
        fail("page set-up: paper %r fit %r" % (ws.page_setup.paperSize, ws.sheet_properties.pageSetUpPr.fitToPage))
    if ws.page_setup.fitToHeight not in (0, "0"):
        fail("fitted to %r pages high" % ws.page_setup.fitToHeight)
    widths = [ws.column_dimensions[letter].width for letter in "ABCDEF"]
    if not widths[1] > widths[2] > widths[0]:
        fail("column widths %r do not follow the sheet's" % widths)

    rows = project["rows"]
    if ws.max_row != header_row + len(rows):
        fail("%d rows below the header, expected %d" % (ws.max_row - header_row, len(rows)))
    for i, row in enumerate(rows):
        r = header_row + 1 + i
        if shown(ws.cell(r, 1)) != str(i + 1):
            fail("row %d: sequence %r" % (r, shown(ws.cell(r, 1))))
        for c in range(5):
            cell = ws.cell(r, c + 2)
            if shown(cell) != row["cells"][c]:
                fail("%s shows %r, the sheet %r" % (cell.coordinate, shown(cell), row["cells"][c]))
            if c < 4 and row["colors"][c] is not None:
                rgb = cell.font.color.rgb if cell.font.color is not None else None
                # Black may stand as the font's automatic colour.
                if row["colors"][c] == "#000000" and not isinstance(rgb, str):
                    rgb = "000000"
                if not isinstance(rgb, str) or rgb[-6:].upper() != row["colors"][c][1:].upper():
                    fail("%s colour %r, the sheet %r" % (cell.coordinate, rgb, row["colors"][c]))
            if c < 2 and bool(cell.font.strike) != row["strike"][c]:
                fail("%s strike-out %r, the sheet %r" % (cell.coordinate, cell.font.strike, row["strike"][c]))
        if ws.cell(r, 3).alignment.horizontal != "right" or ws.cell(r, 2).alignment.horizontal != "left":
            fail("row %d: alignments differ from the sheet's" % r)
    print("check_exported_xlsx: %d bid rows agree" % len(rows))


main()
