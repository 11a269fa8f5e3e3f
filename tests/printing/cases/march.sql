-- Four bills of 5 March 2024 as storage keeps them: a receipt and an issue
-- with fractional quantities and prices (2.5 × 0.125, 3 × 1.335 → 4.01), a
-- stocktake and a transfer. The receipt and the issue have a line of a
-- product deleted afterwards (S00003), which is not printed. Colour,
-- discount, the carrier and the bookkeeping columns are stored columns the
-- editors do not fill.
-- Cases include it with \i ../march.sql.
INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '一号仓库');
INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '二号仓库');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPinPai) VALUES ('S00001', '长城角码尺', '标准', '个', '69S00001', '禾序');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPinPai) VALUES ('S00002', '行李箱', '标准', '个', '69S00002', '禾序');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpSn, SpPinPai) VALUES ('S00003', '已删除商品', '标准', '个', '69S00003', '禾序');

-- Receipt (BillType 2) and issue (BillType 1), drafts, totals from the lines.
INSERT INTO SXCH (BillCode, BillType, dDate, SXMan, InOutType, UnitCode, TheUnit, UnitAddr, UnitPhone, UnitMan, CKID, SxNote, LastDate, OperMan, InputDate, IsSH, BillMoney, BillQty) VALUES ('RK.20240305-00001', 2, '2024-03-05', '张伟', '采购入库', '', '广州恒达电子科技有限公司', '', '', '陈志强', 1, '测试单据', '2024-03-05 09:30:00', '超级管理员', '2024-03-05 09:30:00', FALSE, 5.32, 6.5);
INSERT INTO SXCH (BillCode, BillType, dDate, SXMan, InOutType, UnitCode, TheUnit, UnitAddr, UnitPhone, UnitMan, CKID, SxNote, LastDate, OperMan, InputDate, IsSH, BillMoney, BillQty) VALUES ('CK.20240305-00001', 1, '2024-03-05', '张伟', '销售出库', '', '广州恒达电子科技有限公司', '', '', '陈志强', 1, '测试单据', '2024-03-05 09:30:00', '超级管理员', '2024-03-05 09:30:00', FALSE, 5.32, 6.5);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('RK.20240305-00001', 1, 'S00001', '长城角码尺', '标准', '个', 2.5, 0.125, 0.31, '首行');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('RK.20240305-00001', 2, 'S00002', '行李箱', '标准', '个', 3, 1.335, 4.01, '');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('RK.20240305-00001', 3, 'S00003', '已删除商品', '标准', '个', 1, 1, 1, '');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('CK.20240305-00001', 1, 'S00001', '长城角码尺', '标准', '个', 2.5, 0.125, 0.31, '首行');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('CK.20240305-00001', 2, 'S00002', '行李箱', '标准', '个', 3, 1.335, 4.01, '');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('CK.20240305-00001', 3, 'S00003', '已删除商品', '标准', '个', 1, 1, 1, '');
UPDATE SXCH_2 SET SpColor='黑', JK=90, JKPrice=1.2015 WHERE SH=2;
UPDATE SXCH SET WlUnit='顺丰速运', WLBillCode='SF1234567890' WHERE BillCode='CK.20240305-00001';
UPDATE SXCH SET YsMoney=12.5, GetedMoney=4, FpCode='FP001', IsFp=TRUE WHERE BillCode='CK.20240305-00001';

-- A stocktake and a transfer.
INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, PDNote, PDRemark, OperMan) VALUES ('PD.20240305-00001', '2024-03-05', 1, '李娜', '月末盘点', '复核', '超级管理员');
INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty, SpNote, SpColor) VALUES ('PD.20240305-00001', 1, 'S00001', '长城角码尺', '标准', '个', 7.5, 10.125, -2.625, '破损', '红');
INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty, SpNote, SpColor) VALUES ('PD.20240305-00001', 2, 'S00002', '行李箱', '标准', '个', 6, 5, 1, '', '');
INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, DBNote, BillMoney, BillQty, OperMan) VALUES ('DB.20240305-00001', '2024-03-05', 1, 2, '一号仓库', '二号仓库', '王强', '补货', 4.32, 5.5, '超级管理员');
INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('DB.20240305-00001', 1, 'S00001', '长城角码尺', '标准', '个', 2.5, 0.125, 0.31, '');
INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney, SpNote) VALUES ('DB.20240305-00001', 2, 'S00002', '行李箱', '标准', '个', 3, 1.335, 4.01, '');
DELETE FROM ZlSpInfo WHERE SpCode='S00003';
