\i ../shop.sql
