-- Tables of an account set, SQLite form. Money columns are REAL written from
-- exact four-decimal values; business dates (dDate, EmpInDate) are text
-- 'yyyy-mm-dd', moments 'yyyy-mm-dd hh:mm:ss'. Names match without regard
-- to case.

-- Columns that no operation writes default to 0 so that reports read zeros.
-- Line tables follow their header: deleting a bill header deletes its lines.


-- product categories (a tree; ParentID 0 = top level)
CREATE TABLE ZlSpClass (
    MainID      INTEGER PRIMARY KEY AUTOINCREMENT,
    ParentID    INTEGER DEFAULT 0,
    ClsName     VARCHAR(50),
    OperMan     VARCHAR(255),
    InputDate   TEXT,
    LastModDate TEXT
);

-- products
CREATE TABLE ZlSpInfo (
    SpCode      VARCHAR(50) NOT NULL,
    SpName      VARCHAR(50),
    SpPinPai    VARCHAR(50),
    SpColor     VARCHAR(50),
    SpKg        VARCHAR(50),
    SpSn        VARCHAR(50),
    SpClass     INTEGER DEFAULT 0,
    SpDw        VARCHAR(255),
    SpPrice     REAL DEFAULT 0,
    SpOutPrice  REAL DEFAULT 0,
    SpNote      VARCHAR(255),
    SpCount     REAL DEFAULT 0,
    SpState     VARCHAR(255),
    SpCosPrice  REAL DEFAULT 0,
    SpCosQty    REAL DEFAULT 0,
    SpLow       REAL DEFAULT 0,
    SpHi        REAL DEFAULT 0,
    IMCode      VARCHAR(255),
    OperMan     VARCHAR(255),
    InputDate   TEXT,
    LastModDate TEXT
);
CREATE UNIQUE INDEX ux_zlspinfo_spcode ON ZlSpInfo (SpCode);
CREATE INDEX ix_zlspinfo_spclass ON ZlSpInfo (SpClass);
CREATE INDEX ix_zlspinfo_spsn ON ZlSpInfo (SpSn);

-- trading partners
CREATE TABLE ZlCustom (
    CusCode     VARCHAR(50) NOT NULL,
    CusName     VARCHAR(50),
    CusMan      VARCHAR(50),
    CusAddr     VARCHAR(50),
    CusPhone    VARCHAR(50),
    CusEmail    VARCHAR(50),
    CusUrl      VARCHAR(50),
    CusFax      VARCHAR(50),
    CusNote     VARCHAR(50),
    CusBank     VARCHAR(255),
    CusAccNo    VARCHAR(255),
    CusTaxNo    VARCHAR(255),
    CusType     VARCHAR(50),
    CusState    VARCHAR(255),
    YsMoney     REAL DEFAULT 0,
    YfMoney     REAL DEFAULT 0,
    CusPrice    REAL DEFAULT 0,
    IMCode      VARCHAR(255),
    OperMan     VARCHAR(255),
    InputDate   TEXT,
    LastModDate TEXT
);
CREATE UNIQUE INDEX ux_zlcustom_cuscode ON ZlCustom (CusCode);

-- employees; bills name the handler by EmpName
CREATE TABLE ZlEmployee (
    EmpCode     VARCHAR(50) NOT NULL,
    EmpName     VARCHAR(50),
    EmpSex      VARCHAR(50),
    EmpPhone    VARCHAR(50),
    EmpAddr     VARCHAR(50),
    EmpInDate   TEXT,
    EmpNote     VARCHAR(50),
    EmpState    VARCHAR(255),
    IfDefault   INTEGER DEFAULT 0,
    IMCode      VARCHAR(255),
    OperMan     VARCHAR(255),
    InputDate   TEXT,
    LastModDate TEXT
);
CREATE UNIQUE INDEX ux_zlemployee_empcode ON ZlEmployee (EmpCode);

-- warehouses
CREATE TABLE ZlCKInfo (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    CKName    VARCHAR(50) NOT NULL,
    CKMan     VARCHAR(50),
    CKLinkMan VARCHAR(50),
    CKPhone   VARCHAR(50),
    CKAddr    VARCHAR(50),
    CKNote    VARCHAR(50),
    IfDefault INTEGER DEFAULT 0,
    OperMan   VARCHAR(50),
    InputDate TEXT,
    LastDate  TEXT
);
CREATE UNIQUE INDEX ux_zlckinfo_ckname ON ZlCKInfo (CKName);

-- lookup list: colours
CREATE TABLE ZlSpColor (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    SpColor VARCHAR(50)
);

-- lookup list: brands
CREATE TABLE ZlSpPinPai (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    SpPinPai VARCHAR(50)
);

-- lookup list: specifications/models
CREATE TABLE ZlKg (
    ID   INTEGER PRIMARY KEY AUTOINCREMENT,
    SpKg VARCHAR(50)
);

-- lookup list: units of measure
CREATE TABLE ZlDW (
    ID     INTEGER PRIMARY KEY AUTOINCREMENT,
    DWName VARCHAR(255)
);

-- lookup list: receipt/issue types
CREATE TABLE ZlInOutType (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    InOutType VARCHAR(50)
);

-- receipt (BillType 2) and issue (BillType 1) bill headers
CREATE TABLE SXCH (
    BillCode   VARCHAR(255) NOT NULL,
    BillType   INTEGER DEFAULT 0,
    dDate      TEXT,
    InOutType  VARCHAR(50),
    CKID       INTEGER DEFAULT 0,
    SXMan      VARCHAR(255),
    UnitCode   VARCHAR(255),
    TheUnit    VARCHAR(255),
    UnitAddr   VARCHAR(255),
    UnitPhone  VARCHAR(255),
    UnitMan    VARCHAR(255),
    SxNote     VARCHAR(255),
    BillMoney  REAL DEFAULT 0,
    BillQty    REAL DEFAULT 0,
    IsSH       INTEGER DEFAULT 0,
    SHMan      VARCHAR(50),
    OperMan    VARCHAR(255),
    InputDate  TEXT,
    LastDate   TEXT,
    YhMoney    REAL DEFAULT 0,
    YsMoney    REAL DEFAULT 0,
    GetedMoney REAL DEFAULT 0,
    DBillCode  VARCHAR(255),
    IsOver     INTEGER DEFAULT 0,
    IsPrint    INTEGER DEFAULT 0,
    IsFp       INTEGER DEFAULT 0,
    FpCode     VARCHAR(50),
    WlUnit     VARCHAR(50),
    WLMan      VARCHAR(50),
    WLPhone    VARCHAR(50),
    WLBillCode VARCHAR(50),
    WLMoney    REAL DEFAULT 0
);
CREATE UNIQUE INDEX ux_sxch_billcode ON SXCH (BillCode);
CREATE INDEX ix_sxch_ddate ON SXCH (dDate);
CREATE INDEX ix_sxch_unitcode ON SXCH (UnitCode);

-- receipt and issue bill lines
CREATE TABLE SXCH_2 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    BillCode VARCHAR(255) NOT NULL,
    SH       INTEGER NOT NULL,
    SpCode   VARCHAR(255),
    SpName   VARCHAR(255),
    SpKg     VARCHAR(255),
    SpDW     VARCHAR(255),
    SpQty    REAL DEFAULT 0,
    SpPrice  REAL DEFAULT 0,
    SpMoney  REAL DEFAULT 0,
    SpNote   VARCHAR(255),
    SpColor  VARCHAR(50),
    JK       INTEGER DEFAULT 0,
    JKPrice  REAL DEFAULT 0,
    FOREIGN KEY (BillCode) REFERENCES SXCH (BillCode) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE UNIQUE INDEX ux_sxch_2_bill_sh ON SXCH_2 (BillCode, SH);
CREATE INDEX ix_sxch_2_spcode ON SXCH_2 (SpCode);

-- stocktake bill headers
CREATE TABLE KCPD (
    BillCode  VARCHAR(255) NOT NULL,
    dDate     TEXT,
    CKid      INTEGER DEFAULT 0,
    PDMan     VARCHAR(255),
    PDRemark  VARCHAR(255),
    PDNote    VARCHAR(255),
    IsSH      INTEGER DEFAULT 0,
    SHMan     VARCHAR(50),
    IsPrint   INTEGER DEFAULT 0,
    OperMan   VARCHAR(255),
    InputDate TEXT,
    LastDate  TEXT
);
CREATE UNIQUE INDEX ux_kcpd_billcode ON KCPD (BillCode);
CREATE INDEX ix_kcpd_ddate ON KCPD (dDate);

-- stocktake lines; SpQty (counted minus on record) is a floating value
CREATE TABLE KCPD_2 (
    BillCode VARCHAR(255) NOT NULL,
    SH       INTEGER NOT NULL,
    SpCode   VARCHAR(255),
    SpName   VARCHAR(255),
    SpKg     VARCHAR(255),
    SpDw     VARCHAR(255),
    SpPDQty  REAL DEFAULT 0,
    SpSysQty REAL DEFAULT 0,
    SpQty    REAL DEFAULT 0,
    SpNote   VARCHAR(255),
    SpColor  VARCHAR(50),
    FOREIGN KEY (BillCode) REFERENCES KCPD (BillCode) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE UNIQUE INDEX ux_kcpd_2_bill_sh ON KCPD_2 (BillCode, SH);
CREATE INDEX ix_kcpd_2_spcode ON KCPD_2 (SpCode);

-- warehouse transfer bill headers
CREATE TABLE CKDB (
    BillCode  VARCHAR(255) NOT NULL,
    dDate     TEXT,
    OutCK     INTEGER DEFAULT 0,
    InCK      INTEGER DEFAULT 0,
    OutCKName VARCHAR(50),
    InCKName  VARCHAR(50),
    DBMan     VARCHAR(255),
    DBNote    VARCHAR(255),
    BillMoney REAL DEFAULT 0,
    BillQty   REAL DEFAULT 0,
    IsSH      INTEGER DEFAULT 0,
    SHMan     VARCHAR(50),
    IsPrint   INTEGER DEFAULT 0,
    OperMan   VARCHAR(255),
    InputDate TEXT,
    LastDate  TEXT
);
CREATE UNIQUE INDEX ux_ckdb_billcode ON CKDB (BillCode);
CREATE INDEX ix_ckdb_ddate ON CKDB (dDate);

-- transfer lines
CREATE TABLE CKDB_2 (
    BillCode VARCHAR(255) NOT NULL,
    SH       INTEGER NOT NULL,
    SpCode   VARCHAR(255),
    SpName   VARCHAR(255),
    SpKg     VARCHAR(255),
    SpDw     VARCHAR(255),
    SpQty    REAL DEFAULT 0,
    SpPrice  REAL DEFAULT 0,
    SpMoney  REAL DEFAULT 0,
    SpNote   VARCHAR(255),
    SpColor  VARCHAR(50),
    FOREIGN KEY (BillCode) REFERENCES CKDB (BillCode) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE UNIQUE INDEX ux_ckdb_2_bill_sh ON CKDB_2 (BillCode, SH);
CREATE INDEX ix_ckdb_2_spcode ON CKDB_2 (SpCode);

-- quantity on hand and moving-average unit cost per warehouse and product
CREATE TABLE StockInfo (
    StockID  INTEGER NOT NULL,
    SpCode   VARCHAR(255) NOT NULL,
    SpName   VARCHAR(255),
    SpKg     VARCHAR(255),
    SpDW     VARCHAR(255),
    SpCount  REAL DEFAULT 0,
    SpMoney  REAL DEFAULT 0,
    SpCosQty REAL DEFAULT 0
);
CREATE UNIQUE INDEX ux_stockinfo_stock_sp ON StockInfo (StockID, SpCode);
CREATE INDEX ix_stockinfo_spcode ON StockInfo (SpCode);

-- operators; UserPassWord and UserDaan hold salted hashes
CREATE TABLE ZlUserInfo (
    UserCode     VARCHAR(10) NOT NULL,
    UserName     VARCHAR(20),
    UserPassWord VARCHAR(255),
    UseState     INTEGER DEFAULT 0,
    UserWenTi    VARCHAR(50),
    UserDaan     VARCHAR(255),
    UserNote     VARCHAR(255)
);
CREATE UNIQUE INDEX ux_zluserinfo_usercode ON ZlUserInfo (UserCode);

-- catalogue of rights-bearing modules (menu items and guarded controls)
CREATE TABLE ZlFunModule (
    MainKey      INTEGER NOT NULL PRIMARY KEY,
    UpKey        INTEGER DEFAULT 0,
    ModuleEnName VARCHAR(255),
    ModuleChName VARCHAR(255),
    IfForm       INTEGER DEFAULT 0
);

-- rights of each operator: a copy of ZlFunModule with a grant flag
CREATE TABLE ZlUserModule (
    UserCode     VARCHAR(10) NOT NULL,
    MainKey      INTEGER NOT NULL,
    UpKey        INTEGER DEFAULT 0,
    ModuleEnName VARCHAR(255),
    ModuleChName VARCHAR(255),
    IfForm       INTEGER DEFAULT 0,
    CanPop       INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ux_zlusermodule_user_key ON ZlUserModule (UserCode, MainKey);
CREATE INDEX ix_zlusermodule_usercode ON ZlUserModule (UserCode);

-- the company using the account set (one row)
CREATE TABLE ZlCompany (
    CompanyName  VARCHAR(255),
    CompanyAddr  VARCHAR(255),
    CompanyMan   VARCHAR(255),
    CompanyPhone VARCHAR(255),
    CompanyFax   VARCHAR(255),
    CompanyEmail VARCHAR(255),
    CompanyYB    VARCHAR(255),
    CompanyUrl   VARCHAR(255),
    CompanyNote  VARCHAR(255)
);

-- delivery-note templates the user can choose from
CREATE TABLE ZlReport (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    ReportName VARCHAR(255)
);

-- @begin movetotals
-- Totals of the approved stock movements per period, warehouse and product
-- (code, name, specification, unit): PeriodKey 'yyyy-mm' holds a month,
-- 'yyyy' a whole year. The in/out/stock summary reads whole months and years
-- from here and only the lines of partial months from the bills. The triggers
-- below keep the rows on every change of a bill header or line, so whatever
-- writes the bills (the program, kucunctl, SQL typed in the console) leaves
-- them exact; an account set opened without them gets them and a rebuild.
-- Name, specification and unit are stored as '' with bit 1, 2 or 4 of
-- KeyNulls set when the line holds NULL. LineCnt counts the movements summed
-- into a row; a row whose count drops to 0 is removed. Initialization must
-- empty this table together with the bill tables.
CREATE TABLE IF NOT EXISTS StockMoveTotals (
    PeriodKey  VARCHAR(7) NOT NULL,
    CKID       INTEGER NOT NULL,
    SpCode     VARCHAR(255) NOT NULL,
    SpName     VARCHAR(255) NOT NULL DEFAULT '',
    SpKg       VARCHAR(255) NOT NULL DEFAULT '',
    SpDW       VARCHAR(255) NOT NULL DEFAULT '',
    KeyNulls   INTEGER NOT NULL DEFAULT 0,
    InQty      REAL DEFAULT 0,
    InMoney    REAL DEFAULT 0,
    OutQty     REAL DEFAULT 0,
    OutMoney   REAL DEFAULT 0,
    DbInQty    REAL DEFAULT 0,
    DbInMoney  REAL DEFAULT 0,
    DbOutQty   REAL DEFAULT 0,
    DbOutMoney REAL DEFAULT 0,
    PdQty      REAL DEFAULT 0,
    LineCnt    INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_stockmovetotals_key ON StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls);
CREATE INDEX IF NOT EXISTS ix_stockmovetotals_spcode ON StockMoveTotals (SpCode, PeriodKey);
CREATE INDEX IF NOT EXISTS ix_stockmovetotals_empty ON StockMoveTotals (LineCnt) WHERE LineCnt = 0;
-- The approved movements of each bill kind: one row per line and warehouse
-- whose stock it changes, in the columns of the totals.
CREATE VIEW IF NOT EXISTS StockMoveSXCH AS
SELECT l.BillCode AS BillCode, l.SH AS SH, h.dDate AS dDate, substr(h.dDate,1,7) AS YM, h.CKID AS CKID,
       l.SpCode AS SpCode, l.SpName AS SpName, l.SpKg AS SpKg, l.SpDW AS SpDW,
       (l.SpName IS NULL) + 2*(l.SpKg IS NULL) + 4*(l.SpDW IS NULL) AS KeyNulls,
       CASE WHEN h.BillType=2 THEN COALESCE(l.SpQty,0) ELSE 0 END AS InQty, CASE WHEN h.BillType=2 THEN COALESCE(l.SpMoney,0) ELSE 0 END AS InMoney, CASE WHEN h.BillType=1 THEN COALESCE(l.SpQty,0) ELSE 0 END AS OutQty, CASE WHEN h.BillType=1 THEN COALESCE(l.SpMoney,0) ELSE 0 END AS OutMoney, 0 AS DbInQty, 0 AS DbInMoney, 0 AS DbOutQty, 0 AS DbOutMoney, 0 AS PdQty
FROM SXCH h, SXCH_2 l
WHERE h.BillCode=l.BillCode AND h.IsSH=1 AND h.BillType IN (1,2) AND h.CKID IS NOT NULL
  AND h.dDate IS NOT NULL AND l.SpCode IS NOT NULL;
CREATE VIEW IF NOT EXISTS StockMoveKCPD AS
SELECT l.BillCode AS BillCode, l.SH AS SH, h.dDate AS dDate, substr(h.dDate,1,7) AS YM, h.CKID AS CKID,
       l.SpCode AS SpCode, l.SpName AS SpName, l.SpKg AS SpKg, l.SpDW AS SpDW,
       (l.SpName IS NULL) + 2*(l.SpKg IS NULL) + 4*(l.SpDW IS NULL) AS KeyNulls,
       0 AS InQty, 0 AS InMoney, 0 AS OutQty, 0 AS OutMoney, 0 AS DbInQty, 0 AS DbInMoney, 0 AS DbOutQty, 0 AS DbOutMoney, COALESCE(l.SpQty,0) AS PdQty
FROM KCPD h, KCPD_2 l
WHERE h.BillCode=l.BillCode AND h.IsSH=1 AND h.CKID IS NOT NULL
  AND h.dDate IS NOT NULL AND l.SpCode IS NOT NULL;
CREATE VIEW IF NOT EXISTS StockMoveCKDB AS
SELECT l.BillCode AS BillCode, l.SH AS SH, h.dDate AS dDate, substr(h.dDate,1,7) AS YM, h.InCK AS CKID,
       l.SpCode AS SpCode, l.SpName AS SpName, l.SpKg AS SpKg, l.SpDW AS SpDW,
       (l.SpName IS NULL) + 2*(l.SpKg IS NULL) + 4*(l.SpDW IS NULL) AS KeyNulls,
       0 AS InQty, 0 AS InMoney, 0 AS OutQty, 0 AS OutMoney, COALESCE(l.SpQty,0) AS DbInQty, COALESCE(l.SpMoney,0) AS DbInMoney, 0 AS DbOutQty, 0 AS DbOutMoney, 0 AS PdQty
FROM CKDB h, CKDB_2 l
WHERE h.BillCode=l.BillCode AND h.IsSH=1 AND h.InCK IS NOT NULL
  AND h.dDate IS NOT NULL AND l.SpCode IS NOT NULL
UNION ALL
SELECT l.BillCode AS BillCode, l.SH AS SH, h.dDate AS dDate, substr(h.dDate,1,7) AS YM, h.OutCK AS CKID,
       l.SpCode AS SpCode, l.SpName AS SpName, l.SpKg AS SpKg, l.SpDW AS SpDW,
       (l.SpName IS NULL) + 2*(l.SpKg IS NULL) + 4*(l.SpDW IS NULL) AS KeyNulls,
       0 AS InQty, 0 AS InMoney, 0 AS OutQty, 0 AS OutMoney, 0 AS DbInQty, 0 AS DbInMoney, COALESCE(l.SpQty,0) AS DbOutQty, COALESCE(l.SpMoney,0) AS DbOutMoney, 0 AS PdQty
FROM CKDB h, CKDB_2 l
WHERE h.BillCode=l.BillCode AND h.IsSH=1 AND h.OutCK IS NOT NULL
  AND h.dDate IS NOT NULL AND l.SpCode IS NOT NULL;
-- SXCH_2: a line added, changed or removed moves the totals of its approved bill.
-- A line whose bill number changes because its header was renumbered is left
-- to the header's triggers.
CREATE TRIGGER IF NOT EXISTS trg_sxch_2_mt_ai AFTER INSERT ON SXCH_2
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode AND v.SH=NEW.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_sxch_2_mt_bu BEFORE UPDATE OF BillCode, SpCode, SpName, SpKg, SpDW, SpQty, SpMoney ON SXCH_2
WHEN OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM SXCH WHERE BillCode=OLD.BillCode)
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode AND v.SH=OLD.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
CREATE TRIGGER IF NOT EXISTS trg_sxch_2_mt_au AFTER UPDATE OF BillCode, SpCode, SpName, SpKg, SpDW, SpQty, SpMoney ON SXCH_2
WHEN OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM SXCH WHERE BillCode=OLD.BillCode)
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode AND v.SH=NEW.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_sxch_2_mt_bd BEFORE DELETE ON SXCH_2
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode AND v.SH=OLD.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
-- SXCH: approval, withdrawal and changes of date, kind or warehouse take the
-- bill's lines off the totals before and put them back after; deleting a
-- header deletes its lines first (whose triggers take them off).
CREATE TRIGGER IF NOT EXISTS trg_sxch_mt_ai AFTER INSERT ON SXCH
WHEN NEW.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_sxch_mt_bu BEFORE UPDATE OF BillCode, BillType, dDate, CKID, IsSH ON SXCH
WHEN OLD.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
CREATE TRIGGER IF NOT EXISTS trg_sxch_mt_au AFTER UPDATE OF BillCode, BillType, dDate, CKID, IsSH ON SXCH
WHEN NEW.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveSXCH v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_sxch_mt_bd BEFORE DELETE ON SXCH
BEGIN
  DELETE FROM SXCH_2 WHERE BillCode=OLD.BillCode;
END;
-- KCPD_2: a line added, changed or removed moves the totals of its approved bill.
-- A line whose bill number changes because its header was renumbered is left
-- to the header's triggers.
CREATE TRIGGER IF NOT EXISTS trg_kcpd_2_mt_ai AFTER INSERT ON KCPD_2
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode AND v.SH=NEW.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_kcpd_2_mt_bu BEFORE UPDATE OF BillCode, SpCode, SpName, SpKg, SpDW, SpQty ON KCPD_2
WHEN OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM KCPD WHERE BillCode=OLD.BillCode)
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode AND v.SH=OLD.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
CREATE TRIGGER IF NOT EXISTS trg_kcpd_2_mt_au AFTER UPDATE OF BillCode, SpCode, SpName, SpKg, SpDW, SpQty ON KCPD_2
WHEN OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM KCPD WHERE BillCode=OLD.BillCode)
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode AND v.SH=NEW.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_kcpd_2_mt_bd BEFORE DELETE ON KCPD_2
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode AND v.SH=OLD.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
-- KCPD: approval, withdrawal and changes of date, kind or warehouse take the
-- bill's lines off the totals before and put them back after; deleting a
-- header deletes its lines first (whose triggers take them off).
CREATE TRIGGER IF NOT EXISTS trg_kcpd_mt_ai AFTER INSERT ON KCPD
WHEN NEW.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_kcpd_mt_bu BEFORE UPDATE OF BillCode, dDate, CKID, IsSH ON KCPD
WHEN OLD.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
CREATE TRIGGER IF NOT EXISTS trg_kcpd_mt_au AFTER UPDATE OF BillCode, dDate, CKID, IsSH ON KCPD
WHEN NEW.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveKCPD v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_kcpd_mt_bd BEFORE DELETE ON KCPD
BEGIN
  DELETE FROM KCPD_2 WHERE BillCode=OLD.BillCode;
END;
-- CKDB_2: a line added, changed or removed moves the totals of its approved bill.
-- A line whose bill number changes because its header was renumbered is left
-- to the header's triggers.
CREATE TRIGGER IF NOT EXISTS trg_ckdb_2_mt_ai AFTER INSERT ON CKDB_2
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode AND v.SH=NEW.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_ckdb_2_mt_bu BEFORE UPDATE OF BillCode, SpCode, SpName, SpKg, SpDW, SpQty, SpMoney ON CKDB_2
WHEN OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM CKDB WHERE BillCode=OLD.BillCode)
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode AND v.SH=OLD.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
CREATE TRIGGER IF NOT EXISTS trg_ckdb_2_mt_au AFTER UPDATE OF BillCode, SpCode, SpName, SpKg, SpDW, SpQty, SpMoney ON CKDB_2
WHEN OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM CKDB WHERE BillCode=OLD.BillCode)
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode AND v.SH=NEW.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_ckdb_2_mt_bd BEFORE DELETE ON CKDB_2
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode AND v.SH=OLD.SH
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
-- CKDB: approval, withdrawal and changes of date, kind or warehouse take the
-- bill's lines off the totals before and put them back after; deleting a
-- header deletes its lines first (whose triggers take them off).
CREATE TRIGGER IF NOT EXISTS trg_ckdb_mt_ai AFTER INSERT ON CKDB
WHEN NEW.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_ckdb_mt_bu BEFORE UPDATE OF BillCode, dDate, InCK, OutCK, IsSH ON CKDB
WHEN OLD.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(-SUM(v.InQty),4), round(-SUM(v.InMoney),4), round(-SUM(v.OutQty),4), round(-SUM(v.OutMoney),4), round(-SUM(v.DbInQty),4), round(-SUM(v.DbInMoney),4), round(-SUM(v.DbOutQty),4), round(-SUM(v.DbOutMoney),4), round(-SUM(v.PdQty),4), -COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=OLD.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
  DELETE FROM StockMoveTotals WHERE LineCnt=0;
END;
CREATE TRIGGER IF NOT EXISTS trg_ckdb_mt_au AFTER UPDATE OF BillCode, dDate, InCK, OutCK, IsSH ON CKDB
WHEN NEW.IsSH=1
BEGIN
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM StockMoveCKDB v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  WHERE v.BillCode=NEW.BillCode
  GROUP BY 1, 2, 3, 4, 5, 6, 7
  ON CONFLICT (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls) DO UPDATE SET InQty=round(InQty+excluded.InQty,4), InMoney=round(InMoney+excluded.InMoney,4), OutQty=round(OutQty+excluded.OutQty,4), OutMoney=round(OutMoney+excluded.OutMoney,4), DbInQty=round(DbInQty+excluded.DbInQty,4), DbInMoney=round(DbInMoney+excluded.DbInMoney,4), DbOutQty=round(DbOutQty+excluded.DbOutQty,4), DbOutMoney=round(DbOutMoney+excluded.DbOutMoney,4), PdQty=round(PdQty+excluded.PdQty,4), LineCnt=LineCnt+excluded.LineCnt;
END;
CREATE TRIGGER IF NOT EXISTS trg_ckdb_mt_bd BEFORE DELETE ON CKDB
BEGIN
  DELETE FROM CKDB_2 WHERE BillCode=OLD.BillCode;
END;
-- @end movetotals
-- @begin movetotals-rebuild
-- Rebuild of the totals from the bills (after installing the triggers on an
-- account set that had none).
DELETE FROM StockMoveTotals;
INSERT INTO StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls, InQty, InMoney, OutQty, OutMoney, DbInQty, DbInMoney, DbOutQty, DbOutMoney, PdQty, LineCnt)
  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,
         round(SUM(v.InQty),4), round(SUM(v.InMoney),4), round(SUM(v.OutQty),4), round(SUM(v.OutMoney),4), round(SUM(v.DbInQty),4), round(SUM(v.DbInMoney),4), round(SUM(v.DbOutQty),4), round(SUM(v.DbOutMoney),4), round(SUM(v.PdQty),4), COUNT(*)
  FROM (SELECT * FROM StockMoveSXCH UNION ALL SELECT * FROM StockMoveKCPD UNION ALL SELECT * FROM StockMoveCKDB) v, (SELECT 7 AS n UNION ALL SELECT 4 AS n) p
  GROUP BY 1, 2, 3, 4, 5, 6, 7;
-- @end movetotals-rebuild
