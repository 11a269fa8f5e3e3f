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
