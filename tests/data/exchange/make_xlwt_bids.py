import datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
first = wb.add_sheet('汇总')
first.write(0, 0, '说明')
secret = wb.add_sheet('内部')
secret.write(0, 0, '不公开')
secret.visibility = 1
bids = wb.add_sheet('报价')
date_style = xlwt.easyxf(num_format_str='YYYY-MM-DD')
money_style = xlwt.easyxf(num_format_str='#,##0.00')
bids.write(0, 0, '投标人名称')
bids.write(0, 1, '投标报价（元）')
bids.write(0, 2, '工期(天)')
bids.write(0, 3, '开标日期')
rows = [('甲建筑工程有限公司', 1234567.5, 365), ('乙建设集团', 987654.32, 400), ('丙公司', 1050000, 330)]
for i, (name, price, days) in enumerate(rows, start=1):
    bids.write(i, 0, name)
    bids.write(i, 1, price, money_style)
    bids.write(i, 2, days)
    bids.write(i, 3, datetime.date(2024, 3, 14 + i), date_style)
bids.write(4, 0, '合计')
bids.write(4, 1, xlwt.Formula('SUM(B2:B4)'))
# numbers side by side: integers and hundredths are RK numbers, written as one MULRK
for col, value in enumerate([1, 2, -3, 12.34, 0.5, 1000000]):
    bids.write(5, col, value)
bids.row(2).hidden = True
wb.active_sheet = 2
bids.set_selected(True)
first.set_selected(False)
wb.save('xlwt_bids.xls')
