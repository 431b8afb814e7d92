INSERT INTO ActMst (ActId, ActName, NewID, OldId) VALUES (501, 'Mehta Traders', 1, 0);
INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (501, 'LST-9', 'CST-4');
INSERT INTO PackMst (TypeId, PackType) VALUES (3, 'Box');
INSERT INTO UnitMst (UnitId, UnitName) VALUES (4, 'Nos');
INSERT INTO PrdMst (PrdId, PrdName, PrdCode) VALUES (21, 'Steel Tube', 'T20');
