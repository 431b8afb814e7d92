-- Two parties (one with an apostrophe), a workshop account, two products and a unit.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (7, 'Ram''s Traders', 4, 1, 0, ''),
    (8, 'Kiran Mills', 4, 1, 0, ''),
    (9, 'Press Shop', 4, 1, 0, '');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (5, 'Kilograms', 'Kgs');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES
    (17, 1, 'Brass Rod', 'BR'),
    (18, 1, 'MS Sheet', 'MS');
