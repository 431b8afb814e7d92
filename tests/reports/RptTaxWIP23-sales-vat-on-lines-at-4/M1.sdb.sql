INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (7, 'Ram''s Traders', 4, 1, 0, ''),
    (20, 'Sales Local', 9, 1, 0, '');
INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (7, 'LST-77', 'CST-7');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (5, 'Kgs', 'Kgs');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES
    (17, 1, 'Brass Rod', 'BR'), (18, 1, 'MS Sheet', 'MS'), (19, 1, 'Copper Wire', 'CW');
