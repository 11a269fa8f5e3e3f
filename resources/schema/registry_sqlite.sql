-- Registry of account sets: one row per set. DBPwd holds a salted hash of the
-- set password (empty when the set has none).
CREATE TABLE MultiDBTable (
    DBName VARCHAR(255) NOT NULL,
    DBData VARCHAR(255),
    DBPwd  VARCHAR(255),
    DBNote VARCHAR(255));
CREATE UNIQUE INDEX ux_multidbtable_dbname ON MultiDBTable (DBName);
