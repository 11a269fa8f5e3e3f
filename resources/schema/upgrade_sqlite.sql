-- Tables added after the first account sets were made, SQLite form. Every
-- statement is idempotent: it runs when a new account set is created and
-- whenever an older one is opened.

-- posting journal: one row per stock row a posting changed, written in the
-- posting's own transaction and never edited afterwards. Direction: 1 =
-- approve, 2 = unapprove, 3 = the row as it stood before its first journalled
-- change (a stock row made by hand or before the journal existed), 4 = a change
-- made by hand (cost tools, row deletion). BillKind: 1 issue, 2 receipt,
-- 3 stocktake, 4 transfer, 0 none.
CREATE TABLE IF NOT EXISTS StockJournal (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    BillCode    VARCHAR(255),
    BillKind    INTEGER DEFAULT 0,
    SH          INTEGER DEFAULT 0,
    StockID     INTEGER NOT NULL,
    SpCode      VARCHAR(255) NOT NULL,
    Direction   INTEGER NOT NULL,
    QtyChange   REAL DEFAULT 0,
    CountBefore REAL DEFAULT 0,
    CostBefore  REAL DEFAULT 0,
    CountAfter  REAL DEFAULT 0,
    CostAfter   REAL DEFAULT 0,
    OperMan     VARCHAR(255),
    OperTime    TEXT
);
CREATE INDEX IF NOT EXISTS ix_stockjournal_stock_sp ON StockJournal (StockID, SpCode, ID);
CREATE INDEX IF NOT EXISTS ix_stockjournal_billcode ON StockJournal (BillCode);
