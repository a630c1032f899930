#!/usr/bin/python3
"""Writes the import case tables the way users' programs make them.

Run from this folder with Debian's python3-openpyxl; LibreOffice and iconv
make the .ods and the GBK CSV (see README.md). Each file holds one way a
price table can mislead an import.
"""
import subprocess
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Alignment


def bids_sheet(ws, header, rows, title="某某工程施工开标记录表"):
    if title:
        ws.append([title])
    ws.append(header)
    for row in rows:
        ws.append(row)


def save(wb, name):
    wb.save(name)


# Prices in 万元 under the header, and under a title line that names the unit.
wb = Workbook()
ws = wb.active
ws.title = "开标记录"
bids_sheet(ws, ["序号", "投标单位", "投标报价(万元)", "工期(天)"],
           [[1, "甲建筑工程有限公司", 1234.5679, 365], [2, "乙建设集团有限公司", 1180.25, 360],
            [3, "丙市政工程有限公司", 1302, 370]])
ws2 = wb.create_sheet("标题注明单位")
ws2.append(["某某工程开标记录"])
ws2.append(["金额单位：万元"])
ws2.append(["序号", "投标人", "报价"])
ws2.append([1, "甲公司", 2000.0001])
ws2.append([2, "乙公司", 1999.5])
save(wb, "unit_ten_thousand.xlsx")

# Number formats that show something else than the stored amount.
wb = Workbook()
ws = wb.active
ws.title = "开标记录"
bids_sheet(ws, ["序号", "投标单位", "报价(元)"],
           [[1, "甲公司", 12345678.90], [2, "乙公司", 11802500], [3, "丙公司", 13020000.55]])
ws["C3"].number_format = "#,##0"
ws["C4"].number_format = '0!.0000"万元"'
ws["C5"].number_format = '"¥"#,##0.0'
save(wb, "number_formats.xlsx")

# A rate column beside the money column: named as a rate, and named 报价.
wb = Workbook()
ws = wb.active
ws.title = "下浮率"
bids_sheet(ws, ["序号", "投标单位", "报价下浮率(%)", "总价(元)"],
           [[1, "甲公司", 3.55, 12345678.9], [2, "乙公司", 4.1, 12270000], [3, "丙公司", 2.8, 12400000]])
ws2 = wb.create_sheet("报价为费率")
bids_sheet(ws2, ["序号", "投标单位", "报价", "总价(元)"],
           [[1, "甲公司", 3.55, 12345678.9], [2, "乙公司", 4.1, 12270000]])
ws3 = wb.create_sheet("让利率")
bids_sheet(ws3, ["投标人", "让利率"], [["甲公司", 3.5], ["乙公司", 4]])
save(wb, "rate_columns.xlsx")

# Sheets: a hidden old one first, a note sheet, the record saved as the active tab.
wb = Workbook()
old = wb.active
old.title = "旧报价"
bids_sheet(old, ["投标单位", "报价(元)"], [["旧甲公司", 1], ["旧乙公司", 2]])
old.sheet_state = "hidden"
note = wb.create_sheet("说明")
note.append(["本表由招标代理机构整理"])
record = wb.create_sheet("开标记录")
bids_sheet(record, ["投标单位", "报价(元)"], [["甲公司", 12345678.9], ["乙公司", 12270000]])
wb.active = 2
save(wb, "sheets.xlsx")

# Formulas written by a script: openpyxl saves no result for them.
wb = Workbook()
ws = wb.active
ws.title = "开标记录"
bids_sheet(ws, ["序号", "投标单位", "报价(元)"],
           [[1, "甲公司", 12345678.9], [2, "乙公司", 12270000], [3, "丙公司", "=C3+C4"]])
ws.append(["合计", None, "=SUM(C3:C5)"])
save(wb, "formula_without_value.xlsx")

# Notes and signature lines under the bids, a firm without a price after the
# last priced line, and the price in words beside the price in figures.
wb = Workbook()
ws = wb.active
ws.title = "开标记录"
bids_sheet(ws, ["序号", "投标单位", "投标报价（大写）", "投标报价（小写）"],
           [[1, "甲公司", "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角", 12345678.9],
            [2, "乙公司", "壹仟贰佰贰拾柒万元整", 12270000],
            [3, "丁公司（未递交）", None, None]])
ws.append([])
ws.append(["注：以上报价均含税。"])
ws.append(["唱标人：张三", None, "记录人：李四", "监标人：王五"])
ws.append(["大写：壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角"])
save(wb, "footnotes.xlsx")

# A two-row header: 投标报价 over 金额(元) and 下浮率.
wb = Workbook()
ws = wb.active
ws.title = "开标记录"
ws.append(["某某工程开标记录表"])
ws.append(["序号", "投标单位", "投标报价", None, "工期(天)"])
ws.append([None, None, "金额(元)", "下浮率(%)", None])
ws.append([1, "甲公司", 12345678.9, 3.5, 365])
ws.append([2, "乙公司", 12270000, 4.1, 360])
ws.merge_cells("C2:D2")
ws.merge_cells("A2:A3")
ws.merge_cells("B2:B3")
ws.merge_cells("E2:E3")
ws["C2"].alignment = Alignment(horizontal="center")
save(wb, "two_row_header.xlsx")

# Hidden rows among the bids.
wb = Workbook()
ws = wb.active
ws.title = "开标记录"
bids_sheet(ws, ["序号", "投标单位", "报价(元)"],
           [[1, "甲公司", 12345678.9], [2, "乙公司", 12270000], [3, "丙公司", 12400000], [4, "丁公司", 12500000]])
ws.row_dimensions[4].hidden = True
ws.row_dimensions[5].hidden = True
save(wb, "hidden_rows.xlsx")

# A workbook whose worksheet declares entities (an entity bomb) and names a
# firm by one of them.
with zipfile.ZipFile("hidden_rows.xlsx") as source, zipfile.ZipFile("entities.xlsx", "w", zipfile.ZIP_DEFLATED) as target:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":
            text = data.decode("utf-8")
            bomb = ('<!DOCTYPE worksheet [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">'
                    '<!ENTITY lol9 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>')
            firm = "".join("&#%d;" % ord(c) for c in "甲公司")
            assert firm in text
            text = bomb + text.replace(firm, "&lol9;", 1)
            data = text.encode("utf-8")
        target.writestr(item, data)

# CSV as platforms and narrow Excel columns write it (UTF-8 here, GBK below).
with open("unlikely_prices.utf8.csv", "w", encoding="utf-8", newline="") as f:
    f.write("序号,投标单位,投标报价(元)\r\n"
            "1,甲公司,12345678.90\r\n"
            "2,乙公司,1.2345E+07\r\n"
            "3,丙公司,0\r\n"
            "4,丁公司,-12000000\r\n"
            "5,戊公司,12000\r\n"
            "6,己公司,12400000\r\n")
with open("text_formula.csv", "w", encoding="utf-8-sig", newline="") as f:
    f.write('序号,投标单位,投标报价(元)\r\n'
            '="1",甲公司,="12345678.90"\r\n'
            '="2",乙公司,="12270000.00"\r\n')
with open("header_only.csv", "w", encoding="utf-8-sig", newline="") as f:
    f.write("序号,投标单位,投标报价(元)\r\n")

subprocess.run(["iconv", "-f", "UTF-8", "-t", "GBK", "-o", "unlikely_prices_gbk.csv", "unlikely_prices.utf8.csv"], check=True)
subprocess.run(["rm", "unlikely_prices.utf8.csv"], check=True)

# LibreOffice writes the OpenDocument spreadsheets of the number format and hidden row cases.
subprocess.run(["soffice", "-env:UserInstallation=file:///tmp/lo-import", "--headless", "--convert-to", "ods",
                "number_formats.xlsx", "hidden_rows.xlsx"], check=True, stdout=subprocess.DEVNULL)
