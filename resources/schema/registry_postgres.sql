-- Registry of account sets: one row per set. DBPwd holds a salted hash of the
-- set password (empty when the set has none).
CREATE TABLE MultiDBTable (
    DBName varchar(255) NOT NULL,
    DBData varchar(255),
    DBPwd  varchar(255),
    DBNote varchar(255));
CREATE UNIQUE INDEX ux_multidbtable_dbname ON MultiDBTable (DBName);
