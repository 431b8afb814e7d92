-- Two main groups, each with a sub group named GENERAL; a product with two suppliers.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Bars'), (2, 1, 'Sheets');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'General'), (21, 1, 2, 'General');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES
    (101, 1, 'Flat bar', 'FB1', 11, 901), (102, 1, 'Round bar', 'RB1', 11, 901), (201, 1, 'Thin sheet', 'TS1', 21, 901);
INSERT INTO ActMst (ActId, ActName, NewID) VALUES (112, 'Ravi Traders', 1), (113, 'Mehta Metals', 1);
INSERT INTO PrdSource (PrdSourceId, PrdId, ActId) VALUES (1, 201, 112), (2, 201, 113);
