-- Three bars ticked in name order.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id) VALUES (101, 1, 'Flat bar', 'FB1', 901),
    (102, 1, 'Round bar', 'RB1', 901), (103, 1, 'Square bar', 'SB1', 901);
