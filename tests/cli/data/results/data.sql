-- The shop of the report cases, and values that test how kucunctl writes a
-- result: fractions, negative and large amounts, NULLs in names and amounts,
-- a bill with a time of day, stock rows of every kind. The test adds texts
-- holding tabs and line breaks with bound values.
\i ../../../reports/cases/shop.sql
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('RK.20260205-00001', 2, '2026-02-05 09:15:30', 'K00003', '五金批发', '王五', '采购入库', 2, TRUE, 99999999.9999, 0.0001, 99999999.9999, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('CK.20260206-00001', 1, '2026-02-06', 'K00002', '百货大楼', NULL, '退货出库', 1, TRUE, -5.5, 0, -5.5, 0.25);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260205-00001', 1, 'S01', '螺丝刀', '小号', '把', 0.3333, 1234567.8912, 411481.4061);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260205-00001', 2, 'S04', NULL, NULL, NULL, 12345678.5, 8.1, 99999999.9999);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260205-00001', 3, 'S05', '', '', '', 1, 0.0001, 0.0001);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260206-00001', 1, 'S02', '扳手', '10mm', '把', -2, 2.75, -5.5);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260206-00001', 2, 'S06', 'Ctrl', 'x', '个', 3, 0, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (1, 'S01', '螺丝刀', '小号', '把', 5.3333, 42.6664, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (1, 'S02', '扳手', '10mm', '把', -2, -5.5, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (1, 'S06', 'Ctrl', 'x', '个', -3, NULL, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (2, 'S01', '螺丝刀', '小号', '把', 2, 16, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (2, 'S04', NULL, NULL, NULL, 12345678.5, 99999999.9999, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (2, 'S05', '', '', '', 1, 0.0001, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (2, 'S09', '旧锤子', '', '把', 0, 0, 0);
