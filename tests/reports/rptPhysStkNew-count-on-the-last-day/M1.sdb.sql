-- Two bars in one sub group.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Bars');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'General');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES
    (101, 1, 'Flat bar', 'FB1', 11, 901), (102, 1, 'Round bar', 'RB1', 11, 901);
