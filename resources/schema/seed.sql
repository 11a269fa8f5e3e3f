-- Rows every new account set starts with. Engine-neutral: runs on SQLite and
-- PostgreSQL alike.

-- The built-in operator. Its password is set by the program after this script
-- (the hash of the empty password); the recovery answer stays empty, which no
-- typed answer matches.
INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan, UserNote)
VALUES ('admin', '超级管理员', '', 1, '', '', '系统内置管理员');

-- Catalogue of rights-bearing modules. Top rows (UpKey 0) are the five menus;
-- below them one row per main-menu item (IfForm 1). A guarded screen has a
-- module named as it asks for its rights, with one row (IfForm 0) per guarded
-- control named as the control. Every UpKey is smaller than its MainKey, so
-- reading the rows ordered by UpKey meets each parent before its children.
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (1, 0, 'mmSystem', '系统管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (101, 1, 'mmSysSet', '系统全局参数设置', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (102, 1, 'mmNetConne', '服务器连接设置', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (103, 1, 'mmOperMan', '系统操作员管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (104, 1, 'mmModWenTi', '修改密码提示问题', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (105, 1, 'mmModPas', '修改我的登陆密码', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (106, 1, 'mmBackup', '备份当前账套数据', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (107, 1, 'mmRest', '恢复旧的账套数据', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (108, 1, 'mmReBuildData', '压缩整理当前账套', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (109, 1, 'mmSQL', 'SQL命令维护工具', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (110, 1, 'mmClean', '系统状态初始化管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (111, 1, 'mmClose', '关闭打开的所有页面', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (112, 1, 'N9', '重启软件', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (113, 1, 'mmLock', '锁定系统', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (114, 1, 'mmOut', '退出系统', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (115, 1, 'mmCheckData', '数据一致性检查', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (10301, 103, 'btnAdd', '新建', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (10302, 103, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (10303, 103, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (10304, 103, 'btnSave', '保存权限', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (10305, 103, 'btnAll', '全选', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (10306, 103, 'btnClear', '全清', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (2, 0, 'mmZiliao', '资料管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (201, 2, 'mmCustom', '提/供货方资料', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (202, 2, 'mmEmp', '职员档案管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (203, 2, 'mmDW', '计量单位管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (204, 2, 'mmSpKG', '商品规格管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (205, 2, 'mmCls', '货品分类管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (206, 2, 'mmSpInfo', '货品资料管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (207, 2, 'mmZlCkInfo', '存货仓库管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (208, 207, 'mmCKInfo', '仓库管理', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20101, 201, 'btnAdd', '新增', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20102, 201, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20103, 201, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20104, 201, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20105, 201, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20106, 201, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20107, 201, 'btnPrint', '导入', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20201, 202, 'btnAdd', '新增', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20202, 202, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20203, 202, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20204, 202, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20205, 202, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20206, 202, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20207, 202, 'btnPrint', '导入', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20601, 206, 'btnAdd', '新增', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20602, 206, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20603, 206, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20604, 206, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20605, 206, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20606, 206, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20607, 206, 'btnPrint', '导入', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20801, 208, 'btnAdd', '新增', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20802, 208, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20803, 208, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20804, 208, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20805, 208, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (20806, 208, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (3, 0, 'mmKucun', '库存管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (301, 3, 'mmInOutType', '出入库类型设置', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (302, 3, 'mmSXTH', '货品入库单管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (303, 3, 'mmSXCH', '货品出库单管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (304, 3, 'mmKCPD', '库存盘点单管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (305, 3, 'mmKCDB', '库存调拨单管理', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (306, 305, 'mmCKDB', '库存调拨单', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (307, 3, 'mmViewStock', '查看货品库存表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (308, 3, 'mmInOut', '货品出入明细表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (309, 3, 'N20', '商品进出存汇总表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30201, 302, 'btnAdd', '新开单', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30202, 302, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30203, 302, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30204, 302, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30205, 302, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30206, 302, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30207, 302, 'btnPrint', '打印', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30208, 302, 'btnSh', '审核', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30209, 302, 'btnNoSh', '去审', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30210, 302, 'btnSave', '保存', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30301, 303, 'btnAdd', '新开单', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30302, 303, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30303, 303, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30304, 303, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30305, 303, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30306, 303, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30307, 303, 'btnPrint', '打印', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30308, 303, 'btnSh', '审核', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30309, 303, 'btnNoSh', '去审', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30310, 303, 'btnSave', '保存', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30401, 304, 'btnAdd', '新开单', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30402, 304, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30403, 304, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30404, 304, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30405, 304, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30406, 304, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30407, 304, 'btnPrint', '打印', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30408, 304, 'btnSh', '审核', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30409, 304, 'btnNoSh', '去审', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30410, 304, 'btnSave', '保存', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30601, 306, 'btnAdd', '新开单', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30602, 306, 'btnMod', '修改', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30603, 306, 'btnDel', '删除', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30604, 306, 'btnView', '查看', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30605, 306, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30606, 306, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30607, 306, 'btnPrint', '打印', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30608, 306, 'btnSh', '审核', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30609, 306, 'btnNoSh', '去审', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30610, 306, 'btnSave', '保存', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30701, 307, 'btnRefresh', '刷新', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30702, 307, 'btnExcel', '导出', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30703, 307, 'btnPrint', '打印', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30704, 307, 'btnDel', '删除库存记录', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30705, 307, 'btnCost', '核算成本', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (30706, 307, 'btnSetCost', '核算库存(设置成本)', 0);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (4, 0, 'mmReport', '报表中心', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (401, 4, 'mmDaySaleReport', '每日出入库统计报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (402, 4, 'mmMonthSaleReport', '每月出入库统计报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (403, 4, 'mmYearSaleReport', '年终出入库统计报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (404, 4, 'mmSXCHDetail', '货品出库明细报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (405, 4, 'mmSXTHDetail', '货品入库明细报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (406, 4, 'mmKCPDDetail', '库存盘点单明细报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (407, 4, 'mmCKDBDetail', '库存调拨单明细报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (408, 4, 'mmkhsum', '按提/供货方统计出入报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (409, 4, 'mmempsum', '按经手人统计出入库报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (410, 4, 'mmspsum', '按货品统计出入库报表', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (411, 4, 'mmYSSum', '应收客户账款总帐', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (412, 4, 'mmYs', '应收客户账款明细对账单', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (5, 0, 'mmHelp', '系统帮助', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (501, 5, 'N5', '操作手册', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (502, 5, 'N3', '升级到网络版', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (503, 5, 'N13', '转换为单机版', 1);
INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) VALUES (504, 5, 'N65', '关于...', 1);

-- The built-in operator holds every right.
INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop)
SELECT 'admin', MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, 1 FROM ZlFunModule;

INSERT INTO ZlCompany (CompanyName, CompanyAddr, CompanyMan, CompanyPhone, CompanyFax, CompanyEmail, CompanyYB, CompanyUrl, CompanyNote)
VALUES ('我的公司', '', '', '', '', '', '', '', '');

-- Delivery-note template offered by the issue bill printout.
INSERT INTO ZlReport (ReportName) VALUES ('送货单');

INSERT INTO ZlInOutType (InOutType) VALUES ('采购入库');
INSERT INTO ZlInOutType (InOutType) VALUES ('退货入库');
INSERT INTO ZlInOutType (InOutType) VALUES ('生产入库');
INSERT INTO ZlInOutType (InOutType) VALUES ('盘盈入库');
INSERT INTO ZlInOutType (InOutType) VALUES ('其它入库');
INSERT INTO ZlInOutType (InOutType) VALUES ('销售出库');
INSERT INTO ZlInOutType (InOutType) VALUES ('领料出库');
INSERT INTO ZlInOutType (InOutType) VALUES ('报损出库');
INSERT INTO ZlInOutType (InOutType) VALUES ('退货出库');
INSERT INTO ZlInOutType (InOutType) VALUES ('其它出库');

INSERT INTO ZlDW (DWName) VALUES ('个');
INSERT INTO ZlDW (DWName) VALUES ('件');
INSERT INTO ZlDW (DWName) VALUES ('台');
INSERT INTO ZlDW (DWName) VALUES ('箱');
INSERT INTO ZlDW (DWName) VALUES ('包');
INSERT INTO ZlDW (DWName) VALUES ('瓶');
INSERT INTO ZlDW (DWName) VALUES ('盒');
INSERT INTO ZlDW (DWName) VALUES ('套');
INSERT INTO ZlDW (DWName) VALUES ('袋');
INSERT INTO ZlDW (DWName) VALUES ('桶');
INSERT INTO ZlDW (DWName) VALUES ('只');
INSERT INTO ZlDW (DWName) VALUES ('支');
INSERT INTO ZlDW (DWName) VALUES ('双');
INSERT INTO ZlDW (DWName) VALUES ('把');
INSERT INTO ZlDW (DWName) VALUES ('本');
INSERT INTO ZlDW (DWName) VALUES ('张');
INSERT INTO ZlDW (DWName) VALUES ('卷');
INSERT INTO ZlDW (DWName) VALUES ('米');
INSERT INTO ZlDW (DWName) VALUES ('千克');
INSERT INTO ZlDW (DWName) VALUES ('克');
INSERT INTO ZlDW (DWName) VALUES ('升');

INSERT INTO ZlKg (SpKg) VALUES ('标准');
INSERT INTO ZlKg (SpKg) VALUES ('大号');
INSERT INTO ZlKg (SpKg) VALUES ('中号');
INSERT INTO ZlKg (SpKg) VALUES ('小号');
INSERT INTO ZlKg (SpKg) VALUES ('A4');
INSERT INTO ZlKg (SpKg) VALUES ('500ml');
INSERT INTO ZlKg (SpKg) VALUES ('1L');

-- Delivery-note templates (printing): the pick list without prices, beside
-- the delivery note registered above. Files Reports/<ReportName>.html.
INSERT INTO ZlReport (ReportName) VALUES ('配货单');
