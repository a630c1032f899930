#!/usr/bin/python3
"""Writes the opening records an import must read right or warn about.

Run from this folder with Debian's python3-openpyxl and python3-xlwt;
LibreOffice converts the workbook to .ods and .xls, iconv writes the GBK CSV
(see README.md). Each sheet of proof_cases.xlsx is one kind of record that
once misled the import; the test reads it by the sheet's name.
"""
import subprocess

import xlwt
from openpyxl import Workbook

FIRMS = ["甲建筑工程有限公司", "乙建设集团有限公司", "丙市政工程有限公司", "丁路桥建设有限公司",
         "戊水利水电工程有限公司", "己建工集团股份有限公司", "庚园林绿化有限公司", "辛城建有限公司"]
YUAN = [13340000.5, 13012000, 12880000.25, 13500000, 12999999.99, 13100000, 12750000, 13210000]
WAN = [1326.8451, 1301.2, 1288.0025, 1350, 1299.9999, 1310, 1275, 1321]


def sheet(wb, name, rows):
    ws = wb.create_sheet(name)
    for row in rows:
        ws.append(row)
    return ws


wb = Workbook()
wb.remove(wb.active)

# The unit stated outside the price header.
sheet(wb, "标题行单位", [["某某工程施工开标记录表"], ["（金额单位：人民币万元）"], ["序号", "投标人", "投标报价", "工期"]] +
      [[i + 1, FIRMS[i], WAN[i], 365] for i in range(3)])
sheet(wb, "表下说明单位", [["序号", "投标人", "投标报价", "工期"]] + [[i + 1, FIRMS[i], WAN[i], 365] for i in range(3)] +
      [[], ["注：以上投标报价单位均为万元。"]])
sheet(wb, "表头万", [["序号", "投标人", "投标报价（万）"]] + [[i + 1, FIRMS[i], WAN[i]] for i in range(3)])
sheet(wb, "表头方括号万元", [["序号", "投标人", "投标报价【万元】"]] + [[i + 1, FIRMS[i], WAN[i]] for i in range(3)])
sheet(wb, "表头千元", [["序号", "投标人", "投标报价（千元）"]] + [[i + 1, FIRMS[i], YUAN[i] / 1000] for i in range(3)])
# A two-row header whose lower row only states units.
sheet(wb, "单位行", [["序号", "投标人名称", "投标报价", "工期"], [None, None, "（万元）", "（日历天）"]] +
      [[i + 1, FIRMS[i], WAN[i], 365 + i] for i in range(3)])

# The wrong column taken as the price.
sheet(wb, "联系电话", [["报价单位", "报价金额（元）", "联系人", "联系电话"]] +
      [[FIRMS[i], YUAN[i], name, phone] for i, (name, phone) in
       enumerate([("张三", 13812345678), ("李四", 13998765432), ("王五", 15011112222)])])
sheet(wb, "信用代码", [["序号", "投标单位", "统一社会信用代码", "唱标价（元）"]] +
      [[i + 1, FIRMS[i], code, YUAN[i]] for i, code in
       enumerate(["91330100MA2H3X4Y5K", "913301001234567890", "91330106MA27XYZ12Q"])])
sheet(wb, "含税率表头", [["序号", "投标人", "投标报价（含9%增值税，元）", "工期"]] +
      [[i + 1, FIRMS[i], YUAN[i], 540] for i in range(3)])

# Bidders lost to text in another column.
remarks = ["投标人代表未到场", "注：投标保证金以银行保函形式提交", None]
sheet(wb, "备注", [["序号", "投标单位", "投标报价(元)", "备注"]] + [[i + 1, FIRMS[i], YUAN[i], remarks[i]] for i in range(3)])
sheet(wb, "大写金额", [["序号", "投标单位", "大写金额", "投标报价(元)"]] +
      [[i + 1, FIRMS[i], "大写：壹仟叁佰万元整" if i else "壹仟叁佰叁拾肆万元伍角", YUAN[i]] for i in range(8)])

# Lines taken as bidders.
sheet(wb, "两个标段", [["一标段开标记录"], ["序号", "投标单位", "投标报价(元)"]] + [[i + 1, FIRMS[i], YUAN[i]] for i in range(3)] +
      [[], ["二标段开标记录"], ["序号", "投标单位", "投标报价(元)"]] + [[i + 1, FIRMS[i + 3], YUAN[i + 3] / 2] for i in range(2)])
sheet(wb, "统计行", [["序号", "投标单位", "投标报价(元)"]] + [[i + 1, FIRMS[i], YUAN[i]] for i in range(3)] +
      [[None, "有效投标报价平均值", 13077333.58], [None, "最高投标报价", 13340000.5], [None, "最低投标报价", 12880000.25]])
sheet(wb, "招标控制价", [["招标控制价", 13500000.00]] + [[i + 1, FIRMS[i], YUAN[i]] for i in range(3)])
sheet(wb, "联合体", [["序号", "投标单位", "投标报价(元)"], [1, "甲建筑工程有限公司（牵头人）", 13340000.5],
                     [None, "乙建设集团有限公司", None], [2, FIRMS[2], YUAN[2]], [3, FIRMS[3], YUAN[3]]])

# Magnitudes a reader must question.
sheet(wb, "无单位万元", [["序号", "投标单位", "投标报价"]] + [[i + 1, FIRMS[i], WAN[i]] for i in range(4)])
sheet(wb, "万倍之差", [["序号", "投标单位", "投标报价（万元）"]] + [[i + 1, FIRMS[i], WAN[i]] for i in range(3)] +
      [[4, FIRMS[3], 13500000]])
wb.save("proof_cases.xlsx")

# The same workbook as LibreOffice saves it in its own format and as Excel 97.
for target in ("ods", "xls"):
    subprocess.run(["soffice", "-env:UserInstallation=file:///tmp/lo-profile", "--headless", "--convert-to", target,
                    "proof_cases.xlsx"], check=True, stdout=subprocess.DEVNULL)

# xlwt writes Excel 97 as older scripts and platforms do: a title line with
# the unit, 大写 cells on the bid rows, statistic lines.
book = xlwt.Workbook(encoding="utf-8")
ws = book.add_sheet("开标记录")
ws.write(0, 0, "（金额单位：人民币万元）")
for col, text in enumerate(["序号", "投标单位", "投标报价", "大写金额"]):
    ws.write(1, col, text)
for i in range(3):
    ws.write(2 + i, 0, i + 1)
    ws.write(2 + i, 1, FIRMS[i])
    ws.write(2 + i, 2, WAN[i])
    ws.write(2 + i, 3, "大写：壹仟叁佰万元整")
ws.write(5, 1, "最高投标报价")
ws.write(5, 2, WAN[0])
book.save("proof_xlwt.xls")

# CSV: a line with an amount written with unquoted thousands separators (GBK,
# as Excel saves on Chinese Windows), and a record converted from PDF with
# its page lines and the header repeated on the second page.
with open("proof_thousands.utf8.csv", "w", encoding="utf-8", newline="") as f:
    f.write("序号,投标单位,投标报价(元),备注\r\n"
            "1,甲建筑工程有限公司,13012000.00,\r\n"
            "2,乙建设集团有限公司,13,340,000.50,\r\n")
subprocess.run(["iconv", "-f", "UTF-8", "-t", "GBK", "-o", "proof_thousands_gbk.csv", "proof_thousands.utf8.csv"], check=True)
subprocess.run(["rm", "proof_thousands.utf8.csv"], check=True)
with open("proof_pdf_pages.csv", "w", encoding="utf-8", newline="") as f:
    f.write("序号,投标单位,投标报价(元)\n"
            "1,甲建筑工程有限公司,13340000.50\n"
            "2,乙建设集团有限公司,13012000\n"
            "\"第 1 页，共 2 页\",,\n"
            "序号,投标单位,投标报价(元)\n"
            "3,丙市政工程有限公司,12880000.25\n"
            "\"第 2 页，共 2 页\",,\n")

# Files that are no table: an empty file, a web page saved as .xls, text named .xlsx.
open("proof_empty.csv", "wb").close()
with open("proof_web_page.xls", "w", encoding="utf-8") as f:
    f.write("<html><head><meta charset=\"utf-8\"></head><body><table><tr><td>投标单位</td><td>报价</td></tr>"
            "<tr><td>甲公司</td><td>13340000</td></tr></table></body></html>\n")
with open("proof_not_zip.xlsx", "w", encoding="utf-8") as f:
    f.write("投标单位,报价\n甲公司,13340000\n")
