INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id) VALUES (101, 1, 'Alloy bar', 'A1', 901),
    (102, 1, 'Brass rod', 'B1', 901);
