INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (902, 'Numbers', 'Nos');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (2, 1, 'Goods');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (21, 1, 2, 'Wheels');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (201, 1, 'Wheel X', 'X1', 21, 902);
INSERT INTO ActMst (ActId, NewID, ActName) VALUES (77, 1, 'ACME');
