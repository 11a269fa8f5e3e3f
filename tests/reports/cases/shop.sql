-- A small hardware shop: two warehouses, three products in two categories,
-- receipts and issues around new year 2026 (drafts among them, one issue
-- with a time of day, lines of a product no longer in the product table),
-- two stocktakes and two transfers. Cases include it with \i ../shop.sql.
INSERT INTO ZlSpClass (MainID, ParentID, ClsName) VALUES (1, 0, '五金');
INSERT INTO ZlSpClass (MainID, ParentID, ClsName) VALUES (2, 1, '扳手类');
INSERT INTO ZlCKInfo (ID, CKName) VALUES (1, '主仓库');
INSERT INTO ZlCKInfo (ID, CKName) VALUES (2, '副仓库');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpClass, SpState) VALUES ('S01', '螺丝刀', '小号', '把', 1, '启用');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpClass, SpState) VALUES ('S02', '扳手', '10mm', '把', 2, '启用');
INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpClass, SpState) VALUES ('S03', '钳子', '尖嘴', '把', 1, '启用');

-- Receipts (BillType 2) and issues (BillType 1).
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('CK.20251231-00001', 1, '2025-12-31', 'K00001', '华联商厦', '张三', '销售出库', 1, TRUE, 50, 50, 50, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('CK.20260101-00001', 1, '2026-01-01', 'K00001', '华联商厦', '李四', '销售出库', 2, TRUE, 35, 10, 35, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('CK.20260115-00001', 1, '2026-01-15', 'K00001', '华联商厦', '张三', '销售出库', 1, TRUE, 10, 10, 10, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('CK.20260131-00001', 1, '2026-01-31 15:30:00', 'K00002', '百货大楼', '张三', '退货出库', 1, FALSE, 20, 0, 20, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('CK.20270115-00001', 1, '2027-01-15', 'K00001', '华联商厦', '张三', '销售出库', 1, TRUE, 50, 0, 50, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('RK.20260110-00001', 2, '2026-01-10', 'K00003', '五金批发', '张三', '采购入库', 1, TRUE, 280, 100, 280, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('RK.20260110-00002', 2, '2026-01-10', 'K00003', '五金批发', '王五', '赠品入库', 1, TRUE, 0, 0, 0, 0);
INSERT INTO SXCH (BillCode, BillType, dDate, UnitCode, TheUnit, SXMan, InOutType, CKID, IsSH, YsMoney, GetedMoney, BillMoney, YhMoney) VALUES ('RK.20260131-00001', 2, '2026-01-31', 'K00003', '五金批发', '王五', '采购入库', 2, FALSE, 6, 0, 6, 0);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20251231-00001', 1, 'S01', '螺丝刀', '小号', '把', 2, 10, 20);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20251231-00001', 2, 'S02', '扳手', '10mm', '把', 1, 30, 30);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260101-00001', 1, 'S01', '螺丝刀', '小号', '把', 3, 10, 30);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260101-00001', 2, 'S09', '旧锤子', '', '把', 1, 5, 5);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260115-00001', 1, 'S01', '螺丝刀(新)', '小号', '把', 1, 10, 10);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260131-00001', 1, 'S03', '钳子', '尖嘴', '把', 4, 2.5, 10);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20260131-00001', 2, 'S01', '螺丝刀', '小号', '把', 1, 10, 10);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('CK.20270115-00001', 1, 'S01', '螺丝刀', '小号', '把', 5, 10, 50);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260110-00001', 1, 'S01', '螺丝刀', '小号', '把', 10, 8, 80);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260110-00001', 2, 'S02', '扳手', '10mm', '把', 10, 20, 200);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260110-00002', 1, 'S01', '螺丝刀', '小号', '把', 1, 0, 0);
INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpKg, SpDW, SpQty, SpPrice, SpMoney) VALUES ('RK.20260131-00001', 1, 'S03', '钳子', '尖嘴', '把', 2, 3, 6);

-- Stocktakes: one approved on the last day of January, one draft in February.
INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, IsSH, SHMan) VALUES ('PD.20260131-00001', '2026-01-31', 1, '张三', TRUE, 'admin');
INSERT INTO KCPD (BillCode, dDate, CKid, PDMan, IsSH, SHMan) VALUES ('PD.20260201-00001', '2026-02-01', 2, '李四', FALSE, NULL);
INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) VALUES ('PD.20260131-00001', 1, 'S01', '螺丝刀', '', '把', 9, 10, -1);
INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) VALUES ('PD.20260131-00001', 2, 'S09', '旧锤子', '', '把', 1, 0, 1);
INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) VALUES ('PD.20260131-00001', 3, 'S02', '扳手', '', '把', 12, 10, 2);
INSERT INTO KCPD_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpPDQty, SpSysQty, SpQty) VALUES ('PD.20260201-00001', 1, 'S02', '扳手', '', '把', 5, 5, 0);

-- Transfers: one approved from 主仓库 to 副仓库, one draft back.
INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, IsSH, SHMan) VALUES ('DB.20260115-00001', '2026-01-15', 1, 2, '主仓库', '副仓库', '李四', TRUE, 'admin');
INSERT INTO CKDB (BillCode, dDate, OutCK, InCK, OutCKName, InCKName, DBMan, IsSH) VALUES ('DB.20260131-00001', '2026-01-31', 2, 1, '副仓库', '主仓库', '张三', FALSE);
INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) VALUES ('DB.20260115-00001', 1, 'S01', '螺丝刀', '', '把', 2, 8, 16);
INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) VALUES ('DB.20260115-00001', 2, 'S09', '旧锤子', '', '把', 1, 5, 5);
INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpQty, SpPrice, SpMoney) VALUES ('DB.20260131-00001', 1, 'S02', '扳手', '', '把', 3, 20, 60);
