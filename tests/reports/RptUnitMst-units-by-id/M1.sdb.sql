INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (3, 'Numbers', 'Nos');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (1, 'Kilogram', 'Kg');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (12, 'Metre', '');
