#!/usr/bin/python3
# Writes the spreadsheet fixtures of the import tests. Needs python3-openpyxl
# and LibreOffice (soffice); the files it makes are committed, so the tests
# need neither. Run it in this folder.
import datetime
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
PRODUCT_HEAD = ["货品编码", "货品条码", "货品名称", "规格型号", "计量单位", "出库单价", "入库单价", "备注"]


def out(name):
    return os.path.join(HERE, name)


def soffice_convert(src, fmt, filt=None, infilter=None):
    with tempfile.TemporaryDirectory() as tmp:
        cmd = ["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile"]
        if infilter:
            cmd.append("--infilter=" + infilter)
        cmd += ["--convert-to", fmt + (":" + filt if filt else ""), "--outdir", tmp, src]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        base = os.path.splitext(os.path.basename(src))[0]
        return open(os.path.join(tmp, base + "." + fmt), "rb").read()


# --- products as LibreOffice writes them from a CSV: the code column typed as
# text (keeps 00123), a row without a code in column A (skipped), empty prices.
products_csv = "\n".join([
    ",".join(PRODUCT_HEAD),
    "00123,6901234567890,螺丝刀,十字 6mm, 把 ,7.10,5.5,常用",
    "S0002,,扳手,,个,,,",
    ",,没有编码的行,,,1,1,被跳过",
    "S0003,,钳子,,把,12,8.25, 备注两边有空格 ",
]) + "\n"
with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, "products_lo.csv")
    open(src, "w", encoding="utf-8").write(products_csv)
    # 44 = comma, 34 = quote, 76 = UTF-8, first line 1; column 1 as text (2)
    filt = "CSV:44,34,76,1,1/2/2/2/3/1/4/1/5/1/6/1/7/1/8/1"
    open(out("products_lo.xlsx"), "wb").write(soffice_convert(src, "xlsx", "Calc MS Excel 2007 XML", filt))
    open(out("products_lo.xls"), "wb").write(soffice_convert(src, "xls", "MS Excel 97", filt))

# --- typed cells written by openpyxl: text code with leading zeros, numeric
# code, prices as text with blanks, a date, a boolean, a second sheet.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "货品"
ws.append(PRODUCT_HEAD + ["日期", "是否"])
ws.append(["00123", "6901234567890", "螺丝刀", "6mm", "把", "7.10", " 6 ", "文本价格", datetime.date(2024, 3, 5), True])
ws.append([1001, 6901234567891, "扳手", None, "个", 12.5, 8, None, datetime.datetime(2024, 3, 5, 14, 30), False])
ws.append([None, None, "跳过", None, None, None, None, None, None, None])
ws.append(["S-3", None, "钳子", None, None, None, None, None, None, None])
ws2 = wb.create_sheet("第二页")
ws2.append(["编码", "名称"])
ws2.append(["K1", "甲"])
wb.save(out("products_typed.xlsx"))

# --- a formula: LibreOffice stores the computed value beside it.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Sheet1"
ws.append(PRODUCT_HEAD)
ws.append(["F1", None, "公式价", None, None, "=2*3.5", "=B2&\"x\"", None])
ws.append(["F2", None, "=\"名\"&\"称\"", None, None, 1, 2, None])
with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, "formulas_src.xlsx")
    wb.save(src)
    open(out("formulas.xlsx"), "wb").write(soffice_convert(src, "xlsx", "Calc MS Excel 2007 XML"))

# --- a price that is not a number (row 3), a name too long (row 4)
wb = openpyxl.Workbook()
ws = wb.active
ws.append(PRODUCT_HEAD)
ws.append(["B1", None, "好", None, None, 1, 1, None])
ws.append(["B2", None, "坏价", None, None, "abc", 1, None])
ws.append(["B3", None, "长" * 60, None, None, 1, 1, None])
ws.append(["b1", None, "重复", None, None, 1, 1, None])
wb.save(out("products_bad.xlsx"))

# --- a row with a code but no name
wb = openpyxl.Workbook()
ws = wb.active
ws.append(PRODUCT_HEAD)
ws.append(["N1", None, "有名", None, None, 1, 1, None])
ws.append(["N2", None, "  ", None, None, 1, 1, None])
wb.save(out("products_noname.xlsx"))

# --- partners
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "往来单位"
ws.append(["编码", "名称", "联系人", "联系电话", "联系地址", "电子邮箱", "传真", "网址", "开户行", "税号", "帐号", "备注"])
ws.append(["K0001", "华东五金", "张三", "021-12345678", "上海", "a@b.cn", None, None, "工行", "91310000", "6222", None])
ws.append(["K0002", "北方建材", None, 13800138000, None, None, None, None, None, None, None, "大客户"])
wb.save(out("partners.xlsx"))

# --- employees: dates as date cells, as text, and empty
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "职员"
ws.append(["工号", "姓名", "联系电话", "联系地址", "入职日期", "备注"])
ws.append(["E0001", "王五", "13900000000", "北京", datetime.date(2020, 1, 15), None])
ws.append(["E0002", "赵六", None, None, "2021/2/3", "文本日期"])
ws.append(["E0003", "钱七", None, None, None, None])
wb.save(out("employees.xlsx"))
with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, "employees.xlsx")
    shutil.copy(out("employees.xlsx"), src)
    open(out("employees_lo.xls"), "wb").write(soffice_convert(src, "xls", "MS Excel 97"))

# --- text files: UTF-8 with BOM, GBK, and one with a NUL byte
partners_csv = "编码,名称,联系人,备注\nK0101,\"逗号,公司\",李四,\"两行\n备注\"\nK0102,\"引号\"\"公司\",,\n"
open(out("partners_bom.csv"), "wb").write(b"\xef\xbb\xbf" + partners_csv.encode("utf-8"))
open(out("partners_gbk.csv"), "wb").write(partners_csv.encode("gbk"))
open(out("nul.csv"), "wb").write("编码,名称\nK1,甲\x00乙\n".encode("utf-8"))

# --- broken and empty workbooks
open(out("empty.xlsx"), "wb").close()
good = open(out("partners.xlsx"), "rb").read()
open(out("truncated.xlsx"), "wb").write(good[: len(good) // 2])
open(out("garbage.xls"), "wb").write(bytes.fromhex("D0CF11E0A1B11AE1") + b"\x00" * 600)
with zipfile.ZipFile(out("nosheets.xlsx"), "w") as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets/></workbook>')
wb = openpyxl.Workbook()
wb.active.title = "空表"
wb.save(out("emptysheet.xlsx"))
# openpyxl cuts text at Excel's 32767 characters: put the long text into
# the sheet part by hand.
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["编码", "名称"])
ws.append(["L1", "短"])
with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, "long.xlsx")
    wb.save(src)
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(out("longcell.xlsx"), "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                data = data.replace("<t>短</t>".encode(), ("<t>" + "长" * 40000 + "</t>").encode())
                data = data.replace("<t>&#30701;</t>".encode(), ("<t>" + "长" * 40000 + "</t>").encode())
            zout.writestr(item, data)
