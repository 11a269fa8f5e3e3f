\i ../march.sql
