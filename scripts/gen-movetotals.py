#!/usr/bin/env python3
"""Writes the SQL of the stock-movement totals (table, views, triggers,
rebuild) for both engines between the markers "-- @begin movetotals" and
"-- @end movetotals-rebuild" of resources/schema/sqlite.sql and postgres.sql.

    python3 scripts/gen-movetotals.py
    python3 scripts/gen-movetotals.py --check   (the tests run this)

With --check nothing is written: it fails, naming the files, when a schema
file differs from what the script would write.

The schema files are the source the program reads; this script only keeps
the repetitive trigger text of the two engines in step."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUMS = ["InQty", "InMoney", "OutQty", "OutMoney", "DbInQty", "DbInMoney", "DbOutQty", "DbOutMoney", "PdQty"]
KEY = ["PeriodKey", "CKID", "SpCode", "SpName", "SpKg", "SpDW", "KeyNulls"]

HEAD = """-- Totals of the approved stock movements per period, warehouse and product
-- (code, name, specification, unit): PeriodKey 'yyyy-mm' holds a month,
-- 'yyyy' a whole year. The in/out/stock summary reads whole months and years
-- from here and only the lines of partial months from the bills. The triggers
-- below keep the rows on every change of a bill header or line, so whatever
-- writes the bills (the program, kucunctl, SQL typed in the console) leaves
-- them exact; an account set opened without them gets them and a rebuild.
-- Name, specification and unit are stored as '' with bit 1, 2 or 4 of
-- KeyNulls set when the line holds NULL. LineCnt counts the movements summed
-- into a row; a row whose count drops to 0 is removed. Initialization must
-- empty this table together with the bill tables."""

SQLITE_TABLE = """CREATE TABLE IF NOT EXISTS StockMoveTotals (
    PeriodKey  VARCHAR(7) NOT NULL,
    CKID       INTEGER NOT NULL,
    SpCode     VARCHAR(255) NOT NULL,
    SpName     VARCHAR(255) NOT NULL DEFAULT '',
    SpKg       VARCHAR(255) NOT NULL DEFAULT '',
    SpDW       VARCHAR(255) NOT NULL DEFAULT '',
    KeyNulls   INTEGER NOT NULL DEFAULT 0,
{sums}
    LineCnt    INTEGER NOT NULL DEFAULT 0
);"""

INDEXES = """CREATE UNIQUE INDEX IF NOT EXISTS ux_stockmovetotals_key ON StockMoveTotals (PeriodKey, CKID, SpCode, SpName, SpKg, SpDW, KeyNulls);
CREATE INDEX IF NOT EXISTS ix_stockmovetotals_spcode ON StockMoveTotals (SpCode, PeriodKey);
CREATE INDEX IF NOT EXISTS ix_stockmovetotals_empty ON StockMoveTotals (LineCnt) WHERE LineCnt = 0;"""


def nullmask(eng, a, b, c):
    if eng == "sqlite":
        return f"({a} IS NULL) + 2*({b} IS NULL) + 4*({c} IS NULL)"
    return f"({a} IS NULL)::integer + 2*({b} IS NULL)::integer + 4*({c} IS NULL)::integer"


def views(eng):
    ym = (lambda c: f"substr({c},1,7)") if eng == "sqlite" else (lambda c: f"to_char({c},'YYYY-MM')")
    true = "1" if eng == "sqlite" else "TRUE"
    create = "CREATE VIEW IF NOT EXISTS" if eng == "sqlite" else "CREATE OR REPLACE VIEW"
    out = []

    def branch(head, line, ck, cols, extra=""):
        vals = ", ".join(f"{cols.get(s, '0')} AS {s}" for s in SUMS)
        return (f"SELECT l.BillCode AS BillCode, l.SH AS SH, h.dDate AS dDate, {ym('h.dDate')} AS YM, h.{ck} AS CKID,\n"
                f"       l.SpCode AS SpCode, l.SpName AS SpName, l.SpKg AS SpKg, l.SpDW AS SpDW,\n"
                f"       {nullmask(eng, 'l.SpName', 'l.SpKg', 'l.SpDW')} AS KeyNulls,\n"
                f"       {vals}\n"
                f"FROM {head} h, {line} l\n"
                f"WHERE h.BillCode=l.BillCode AND h.IsSH={true}{extra} AND h.{ck} IS NOT NULL\n"
                f"  AND h.dDate IS NOT NULL AND l.SpCode IS NOT NULL")

    q = lambda c: f"COALESCE(l.{c},0)"
    out.append("-- The approved movements of each bill kind: one row per line and warehouse\n"
               "-- whose stock it changes, in the columns of the totals.")
    out.append(f"{create} StockMoveSXCH AS\n" + branch(
        "SXCH", "SXCH_2", "CKID",
        {"InQty": f"CASE WHEN h.BillType=2 THEN {q('SpQty')} ELSE 0 END",
         "InMoney": f"CASE WHEN h.BillType=2 THEN {q('SpMoney')} ELSE 0 END",
         "OutQty": f"CASE WHEN h.BillType=1 THEN {q('SpQty')} ELSE 0 END",
         "OutMoney": f"CASE WHEN h.BillType=1 THEN {q('SpMoney')} ELSE 0 END"},
        " AND h.BillType IN (1,2)") + ";")
    out.append(f"{create} StockMoveKCPD AS\n" + branch("KCPD", "KCPD_2", "CKID", {"PdQty": q("SpQty")}) + ";")
    out.append(f"{create} StockMoveCKDB AS\n"
               + branch("CKDB", "CKDB_2", "InCK", {"DbInQty": q("SpQty"), "DbInMoney": q("SpMoney")})
               + "\nUNION ALL\n"
               + branch("CKDB", "CKDB_2", "OutCK", {"DbOutQty": q("SpQty"), "DbOutMoney": q("SpMoney")}) + ";")
    return "\n".join(out)


def upsert(eng, source, cond, sign):
    """INSERT ... SELECT of the movements of `source` matching `cond`, summed
    per period and key and added (sign '') or taken off (sign '-')."""
    cols = ", ".join(KEY + SUMS + ["LineCnt"])
    if eng == "sqlite":
        sums = ", ".join(f"round({sign}SUM(v.{s}),4)" for s in SUMS)
        periods = "(SELECT 7 AS n UNION ALL SELECT 4 AS n) p"
        upd = ", ".join(f"{s}=round({s}+excluded.{s},4)" for s in SUMS)
    else:
        sums = ", ".join(f"{sign}SUM(v.{s})" for s in SUMS)
        periods = "(VALUES (7),(4)) AS p(n)"
        upd = ", ".join(f"{s}=StockMoveTotals.{s}+EXCLUDED.{s}" for s in SUMS)
    return (f"INSERT INTO StockMoveTotals ({cols})\n"
            f"  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,\n"
            f"         {sums}, {sign}COUNT(*)\n"
            f"  FROM {source} v, {periods}\n"
            f"  WHERE {cond}\n"
            f"  GROUP BY 1, 2, 3, 4, 5, 6, 7\n"
            f"  ON CONFLICT ({', '.join(KEY)}) DO UPDATE SET {upd}, LineCnt={'StockMoveTotals.' if eng != 'sqlite' else ''}LineCnt+{'EXCLUDED' if eng != 'sqlite' else 'excluded'}.LineCnt;")


KINDS = [
    # header, lines, view, kind number, header columns that move stock
    ("SXCH", "SXCH_2", "StockMoveSXCH", 1, "BillCode, BillType, dDate, CKID, IsSH"),
    ("KCPD", "KCPD_2", "StockMoveKCPD", 3, "BillCode, dDate, CKID, IsSH"),
    ("CKDB", "CKDB_2", "StockMoveCKDB", 4, "BillCode, dDate, InCK, OutCK, IsSH"),
]
LINE_COLS = "BillCode, SpCode, SpName, SpKg, SpDW, SpQty, SpMoney"
KCPD_LINE_COLS = "BillCode, SpCode, SpName, SpKg, SpDW, SpQty"


def sqlite_triggers():
    out = []
    for head, line, view, _, hcols in KINDS:
        lcols = KCPD_LINE_COLS if head == "KCPD" else LINE_COLS
        t = line.lower()
        h = head.lower()
        moved = f"OLD.BillCode=NEW.BillCode OR EXISTS (SELECT 1 FROM {head} WHERE BillCode=OLD.BillCode)"
        out.append(f"-- {line}: a line added, changed or removed moves the totals of its approved bill.\n"
                   f"-- A line whose bill number changes because its header was renumbered is left\n"
                   f"-- to the header's triggers.")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{t}_mt_ai AFTER INSERT ON {line}\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=NEW.BillCode AND v.SH=NEW.SH", "") + "\nEND;")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{t}_mt_bu BEFORE UPDATE OF {lcols} ON {line}\nWHEN {moved}\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=OLD.BillCode AND v.SH=OLD.SH", "-")
                   + "\n  DELETE FROM StockMoveTotals WHERE LineCnt=0;\nEND;")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{t}_mt_au AFTER UPDATE OF {lcols} ON {line}\nWHEN {moved}\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=NEW.BillCode AND v.SH=NEW.SH", "") + "\nEND;")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{t}_mt_bd BEFORE DELETE ON {line}\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=OLD.BillCode AND v.SH=OLD.SH", "-")
                   + "\n  DELETE FROM StockMoveTotals WHERE LineCnt=0;\nEND;")
        out.append(f"-- {head}: approval, withdrawal and changes of date, kind or warehouse take the\n"
                   f"-- bill's lines off the totals before and put them back after; deleting a\n"
                   f"-- header deletes its lines first (whose triggers take them off).")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{h}_mt_ai AFTER INSERT ON {head}\nWHEN NEW.IsSH=1\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=NEW.BillCode", "") + "\nEND;")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{h}_mt_bu BEFORE UPDATE OF {hcols} ON {head}\nWHEN OLD.IsSH=1\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=OLD.BillCode", "-")
                   + "\n  DELETE FROM StockMoveTotals WHERE LineCnt=0;\nEND;")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{h}_mt_au AFTER UPDATE OF {hcols} ON {head}\nWHEN NEW.IsSH=1\nBEGIN\n"
                   + upsert("sqlite", view, "v.BillCode=NEW.BillCode", "") + "\nEND;")
        out.append(f"CREATE TRIGGER IF NOT EXISTS trg_{h}_mt_bd BEFORE DELETE ON {head}\nBEGIN\n"
                   f"  DELETE FROM {line} WHERE BillCode=OLD.BillCode;\nEND;")
    return "\n".join(out)


def pg_functions():
    # The totals rows of one bill are upserted one by one in a fixed order
    # (warehouse, product, name, specification, unit, period; texts by code
    # point), never in the order a grouping happens to give them: two
    # postings of bills with products in common then lock the rows they share
    # in the same order and wait for each other instead of deadlocking. The
    # posting writes the totals after its stock rows, which it locks in the
    # same order (src/documents/posting_p.h). SQLite locks the whole file for
    # a write, so its triggers need no order.
    key_sel = ("substr(v.YM,1,p.n) AS PeriodKey, v.CKID AS CKID, v.SpCode AS SpCode, COALESCE(v.SpName,'') AS SpName, "
               "COALESCE(v.SpKg,'') AS SpKg, COALESCE(v.SpDW,'') AS SpDW, v.KeyNulls AS KeyNulls")
    sums = ", ".join(f"SUM(v.{s}) AS {s}" for s in SUMS) + ", COUNT(*) AS LineCnt"
    branches = []
    for head, line, view, kind, _ in KINDS:
        branches.append(f"        SELECT {key_sel},\n"
                        f"               {sums}\n"
                        f"        FROM {view} v, (VALUES (7),(4)) AS p(n)\n"
                        f"        WHERE p_kind={kind} AND v.BillCode=p_code AND (p_sh IS NULL OR v.SH=p_sh)\n"
                        f"        GROUP BY 1, 2, 3, 4, 5, 6, 7")
    order = 'g.CKID, g.SpCode COLLATE "C", g.SpName COLLATE "C", g.SpKg COLLATE "C", g.SpDW COLLATE "C", g.KeyNulls, g.PeriodKey COLLATE "C"'
    cols = ", ".join(KEY + SUMS + ["LineCnt"])
    vals = ", ".join([f"r.{k}" for k in KEY] + [f"p_sign*r.{s}" for s in SUMS + ["LineCnt"]])
    upd = ", ".join(f"{s}=StockMoveTotals.{s}+EXCLUDED.{s}" for s in SUMS + ["LineCnt"])
    apply = ("-- Adds (p_sign 1) or takes off (p_sign -1) the movements of one bill, or of\n"
             "-- one of its lines when p_sh is given, one totals row at a time in the\n"
             "-- order of the posting's locks: warehouse, product, name, specification,\n"
             "-- unit and period.\n"
             "CREATE OR REPLACE FUNCTION smt_apply_sorted(p_kind integer, p_code varchar, p_sh integer, p_sign integer)\n"
             "RETURNS void LANGUAGE plpgsql AS $$\nDECLARE r record;\nBEGIN\n"
             "  FOR r IN\n    SELECT g.* FROM (\n" + "\n        UNION ALL\n".join(branches) + f"\n    ) g\n    ORDER BY {order}\n"
             "  LOOP\n"
             f"    INSERT INTO StockMoveTotals ({cols})\n      VALUES ({vals})\n"
             f"      ON CONFLICT ({', '.join(KEY)}) DO UPDATE SET {upd};\n"
             "  END LOOP;\n"
             "  IF p_sign < 0 THEN\n    DELETE FROM StockMoveTotals WHERE LineCnt=0;\n  END IF;\nEND\n$$;\n"
             "-- The earlier form, which wrote the rows in the order of its grouping.\n"
             "DROP FUNCTION IF EXISTS smt_apply(integer, varchar, integer, integer);")
    exists = []
    dels = []
    for i, (head, line, view, kind, _) in enumerate(KINDS):
        kw = "IF" if i == 0 else "ELSIF"
        exists.append(f"  {kw} p_kind={kind} THEN\n    RETURN EXISTS (SELECT 1 FROM {head} WHERE BillCode=p_code);")
        dels.append(f"    {kw} k={kind} THEN\n      DELETE FROM {line} WHERE BillCode=OLD.BillCode;")
    header_exists = ("CREATE OR REPLACE FUNCTION smt_header_exists(p_kind integer, p_code varchar)\n"
                     "RETURNS boolean LANGUAGE plpgsql AS $$\nBEGIN\n" + "\n".join(exists)
                     + "\n  END IF;\n  RETURN FALSE;\nEND\n$$;")
    line_before = ("-- Lines: taken off before a change or removal, added after an insert or\n"
                   "-- change. A line renumbered with its header is left to the header.\n"
                   "CREATE OR REPLACE FUNCTION smt_line_before() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                   "DECLARE k integer := TG_ARGV[0]::integer;\nBEGIN\n"
                   "  IF TG_OP='UPDATE' AND OLD.BillCode<>NEW.BillCode AND NOT smt_header_exists(k, OLD.BillCode) THEN\n"
                   "    RETURN NEW;\n  END IF;\n"
                   "  PERFORM smt_apply_sorted(k, OLD.BillCode, OLD.SH, -1);\n"
                   "  IF TG_OP='DELETE' THEN\n    RETURN OLD;\n  END IF;\n  RETURN NEW;\nEND\n$$;")
    line_after = ("CREATE OR REPLACE FUNCTION smt_line_after() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                  "DECLARE k integer := TG_ARGV[0]::integer;\nBEGIN\n"
                  "  IF TG_OP='UPDATE' AND OLD.BillCode<>NEW.BillCode AND NOT smt_header_exists(k, OLD.BillCode) THEN\n"
                  "    RETURN NULL;\n  END IF;\n"
                  "  PERFORM smt_apply_sorted(k, NEW.BillCode, NEW.SH, 1);\n  RETURN NULL;\nEND\n$$;")
    head_before = ("-- Headers: an approved bill's lines are taken off before a change and added\n"
                   "-- back after it; deleting a header deletes its lines first.\n"
                   "CREATE OR REPLACE FUNCTION smt_head_before() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                   "DECLARE k integer := TG_ARGV[0]::integer;\nBEGIN\n"
                   "  IF TG_OP='DELETE' THEN\n" + "\n".join(dels) + "\n    END IF;\n    RETURN OLD;\n  END IF;\n"
                   "  IF OLD.IsSH THEN\n    PERFORM smt_apply_sorted(k, OLD.BillCode, NULL, -1);\n  END IF;\n"
                   "  RETURN NEW;\nEND\n$$;")
    head_after = ("CREATE OR REPLACE FUNCTION smt_head_after() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                  "DECLARE k integer := TG_ARGV[0]::integer;\nBEGIN\n"
                  "  IF NEW.IsSH THEN\n    PERFORM smt_apply_sorted(k, NEW.BillCode, NULL, 1);\n  END IF;\n"
                  "  RETURN NULL;\nEND\n$$;")
    return "\n".join([apply, header_exists, line_before, line_after, head_before, head_after])


def pg_triggers():
    out = ["-- Trigger names sort after PostgreSQL's own foreign-key triggers, so a\n"
           "-- renumbered header's lines carry the new number when the header's after\n"
           "-- trigger adds them."]
    for head, line, view, kind, hcols in KINDS:
        lcols = KCPD_LINE_COLS if head == "KCPD" else LINE_COLS
        t = line.lower()
        h = head.lower()
        out.append(f"CREATE OR REPLACE TRIGGER trg_{t}_mt_b BEFORE UPDATE OF {lcols} OR DELETE ON {line}\n"
                   f"  FOR EACH ROW EXECUTE FUNCTION smt_line_before({kind});")
        out.append(f"CREATE OR REPLACE TRIGGER trg_{t}_mt_a AFTER INSERT OR UPDATE OF {lcols} ON {line}\n"
                   f"  FOR EACH ROW EXECUTE FUNCTION smt_line_after({kind});")
        out.append(f"CREATE OR REPLACE TRIGGER trg_{h}_mt_b BEFORE UPDATE OF {hcols} OR DELETE ON {head}\n"
                   f"  FOR EACH ROW EXECUTE FUNCTION smt_head_before({kind});")
        out.append(f"CREATE OR REPLACE TRIGGER trg_{h}_mt_a AFTER INSERT OR UPDATE OF {hcols} ON {head}\n"
                   f"  FOR EACH ROW EXECUTE FUNCTION smt_head_after({kind});")
    return "\n".join(out)


def rebuild(eng):
    src = "(SELECT * FROM StockMoveSXCH UNION ALL SELECT * FROM StockMoveKCPD UNION ALL SELECT * FROM StockMoveCKDB) v0"
    cols = ", ".join(KEY + SUMS + ["LineCnt"])
    if eng == "sqlite":
        sums = ", ".join(f"round(SUM(v.{s}),4)" for s in SUMS)
        periods = "(SELECT 7 AS n UNION ALL SELECT 4 AS n) p"
    else:
        sums = ", ".join(f"SUM(v.{s})" for s in SUMS)
        periods = "(VALUES (7),(4)) AS p(n)"
    return ("-- Rebuild of the totals from the bills (after installing the triggers on an\n"
            "-- account set that had none).\n"
            "DELETE FROM StockMoveTotals;\n"
            f"INSERT INTO StockMoveTotals ({cols})\n"
            f"  SELECT substr(v.YM,1,p.n), v.CKID, v.SpCode, COALESCE(v.SpName,''), COALESCE(v.SpKg,''), COALESCE(v.SpDW,''), v.KeyNulls,\n"
            f"         {sums}, COUNT(*)\n"
            f"  FROM (SELECT * FROM StockMoveSXCH UNION ALL SELECT * FROM StockMoveKCPD UNION ALL SELECT * FROM StockMoveCKDB) v, {periods}\n"
            f"  GROUP BY 1, 2, 3, 4, 5, 6, 7;")


def section(eng):
    if eng == "sqlite":
        sums = "\n".join(f"    {s:<10} REAL DEFAULT 0," for s in SUMS)
        table = SQLITE_TABLE.format(sums=sums)
    else:
        sums = "\n".join(f"    {s:<10} {'double precision' if False else 'numeric(19,4)'} DEFAULT 0," for s in SUMS)
        table = SQLITE_TABLE.format(sums=sums).replace("INTEGER", "integer").replace("VARCHAR", "varchar")
    parts = ["-- @begin movetotals", HEAD]
    if eng != "sqlite":
        parts.append("-- One workstation at a time installs them.\nSELECT pg_advisory_xact_lock(7301515);")
    parts += [table, INDEXES, views(eng)]
    if eng == "sqlite":
        parts.append(sqlite_triggers())
    else:
        parts += [pg_functions(), pg_triggers()]
    parts.append("-- @end movetotals")
    parts.append("-- @begin movetotals-rebuild")
    parts.append(rebuild(eng))
    parts.append("-- @end movetotals-rebuild")
    return "\n".join(parts) + "\n"


CHECK = "--check" in sys.argv[1:]
stale = []
for eng, name in (("sqlite", "sqlite.sql"), ("pg", "postgres.sql")):
    path = os.path.join(ROOT, "resources", "schema", name)
    text = open(path, encoding="utf-8").read()
    new = section(eng)
    pat = re.compile(r"-- @begin movetotals\n.*?-- @end movetotals-rebuild\n", re.S)
    if pat.search(text):
        updated = pat.sub(lambda m: new, text)
    else:
        updated = text.rstrip("\n") + "\n\n" + new
    if CHECK:
        if updated != text:
            stale.append(path)
        continue
    open(path, "w", encoding="utf-8").write(updated)
    print("wrote", path)

if stale:
    print("The movement totals of these schema files differ from scripts/gen-movetotals.py "
          "(run it and commit the result):", file=sys.stderr)
    for path in stale:
        print("  " + os.path.relpath(path, ROOT), file=sys.stderr)
    sys.exit(1)
if CHECK:
    print("the movement totals of both schema files are as generated")
