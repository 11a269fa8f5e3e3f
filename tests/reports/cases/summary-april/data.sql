\i ../april.sql
