import datetime, openpyxl
wb = openpyxl.Workbook()
cover = wb.active
cover.title = '封面'
cover['A1'] = '某某工程施工投标报价'
hidden = wb.create_sheet('备注')
hidden.sheet_state = 'hidden'
hidden['A1'] = '隐藏的说明'
bids = wb.create_sheet('报价')
bids.append(['序号', '投标人名称', '投标报价（元）', '工期(天)', '开标日期', '备注'])
bids.append([1, '甲建筑工程有限公司', 1234567.5, 365, datetime.date(2024, 3, 15), ''])
bids.append([2, '乙建设集团', 987654.32, 400, datetime.date(2024, 3, 16), 'ok'])
bids.append([3, '丙公司', '=C2+C3', 380, datetime.datetime(2024, 3, 17, 9, 30), '=B3&"（联合体）"'])
bids.append([4, 'hidden row', 0.1, -7, None, None])
bids.append([5, '戊公司', 1e20, 12345678901, None, '=IF(C2>0,"","负")'])
bids.row_dimensions[5].hidden = True
for row in range(2, 5):
    bids.cell(row=row, column=3).number_format = '#,##0.00'
bids['E2'].number_format = 'yyyy/m/d'
bids['E3'].number_format = 'yyyy"年"m"月"d"日"'
bids['E4'].number_format = 'yyyy-mm-dd hh:mm'
long_sheet = wb.create_sheet('长文本')
for i in range(150):
    long_sheet.cell(row=i + 1, column=1, value=f'第{i}条很长的投标说明文字，用来让共享字符串表跨越多个记录')
    long_sheet.cell(row=i + 1, column=2, value=f'latin text number {i} that is long enough to fill records')
long_sheet['C1'] = '长' * 6000
long_sheet['C2'] = 'L' * 9000
wb.active = 2
wb.save('lo_bids.xlsx')
