-- One product A in two warehouses with 6 and 1 on hand. In April 2026 一号库
-- receives 10 at 2.5 and issues 4 at 3 (both approved); 二号库 has a draft
-- receipt of 1 at 1. Cases include it with \i ../april.sql.
INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '一号库');
INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '二号库');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpPrice, SpClass, SpLow, SpHi, SpState) VALUES ('A', '货品A', '规格', '个', 0, 0, 0, 0, '正常');
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (1, 'A', '货品A', 'M4', '个', 6, 0, 0);
INSERT INTO StockInfo (StockID, SpCode, SpName, SpKg, SpDW, SpCount, SpMoney, SpCosQty) VALUES (2, 'A', '货品A', 'M4', '个', 1, 0, 0);

INSERT INTO SXCH (BillCode, BillType, dDate, InOutType, CKID, IsSH, InputDate) VALUES ('RK.1', 2, '2026-04-01', '采购入库', 1, TRUE, '2026-04-01 09:00:00');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.1', 1, 'A', '货品', '规格', '个', 10, 2.5, 25);
INSERT INTO SXCH (BillCode, BillType, dDate, InOutType, CKID, IsSH, InputDate) VALUES ('CK.1', 1, '2026-04-30', '销售出库', 1, TRUE, '2026-04-30 09:00:00');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.1', 1, 'A', '货品', '规格', '个', 4, 3, 12);
INSERT INTO SXCH (BillCode, BillType, dDate, InOutType, CKID, IsSH, InputDate) VALUES ('RK.2', 2, '2026-04-02', '采购入库', 2, FALSE, '2026-04-02 09:00:00');
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.2', 1, 'A', '货品', '规格', '个', 1, 1, 1);
