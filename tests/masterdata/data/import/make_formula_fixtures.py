#!/usr/bin/python3
# Writes the spreadsheet fixtures with formula cells. Needs python3-openpyxl
# and LibreOffice (soffice); the files it makes are committed, so the tests
# need neither. Run it in this folder.
#
# products_formulas_lo.xls   LibreOffice computes every formula and stores
#                            its result beside it (numbers, texts, an error).
# products_formulas_lo.xlsx  the same workbook saved by LibreOffice as .xlsx.
# products_formulas_openpyxl.xlsx
#                            openpyxl writes formulas without any result, as
#                            report generators do; a second sheet has none.
# employees_cndate.xlsx      an entry date typed as text "2023年7月1日".
import os
import subprocess
import tempfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
PRODUCT_HEAD = ["货品编码", "货品条码", "货品名称", "规格型号", "计量单位", "出库单价", "入库单价", "备注"]


def out(name):
    return os.path.join(HERE, name)


def soffice_convert(src, fmt, filt):
    with tempfile.TemporaryDirectory() as tmp:
        cmd = ["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile",
               "--convert-to", fmt + ":" + filt, "--outdir", tmp, src]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        base = os.path.splitext(os.path.basename(src))[0]
        return open(os.path.join(tmp, base + "." + fmt), "rb").read()


def products_with_formulas():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "货品"
    ws.append(PRODUCT_HEAD)
    # row 2: a price computed from the other price (10 * 1.3 = 13)
    ws.append(["F1", None, "公式价", None, "个", "=G2*1.3", 10, None])
    # row 3: the code is a formula giving a text
    ws.append(['="F"&"2"', None, "公式编码", None, "个", 5, 4, None])
    # row 4: the name and the note are formulas; a price with decimals
    ws.append(["F3", None, '="名"&"称"', None, None, "=ROUND(7/3,4)", 2, '=CONCATENATE("备","注")'])
    # row 5: a price whose formula gives an error
    ws.append(["F4", None, "错误价", None, None, "=1/0", 1, None])
    # row 6: plain cells
    ws.append(["F5", None, "普通", None, None, 3, 2, None])
    return wb


with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, "products_formulas_lo.xlsx")
    products_with_formulas().save(src)
    open(out("products_formulas_lo.xls"), "wb").write(soffice_convert(src, "xls", "MS Excel 97"))
    open(out("products_formulas_lo.xlsx"), "wb").write(soffice_convert(src, "xlsx", "Calc MS Excel 2007 XML"))

wb = products_with_formulas()
ws2 = wb.create_sheet("第二页")
ws2.append(["编码", "名称"])
ws2.append(["K1", "甲"])
wb.save(out("products_formulas_openpyxl.xlsx"))

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "职员"
ws.append(["工号", "姓名", "入职日期"])
ws.append(["E0101", "孙八", "2023年7月1日"])
ws.append(["E0102", "周九", "2023年12月31日"])
wb.save(out("employees_cndate.xlsx"))
