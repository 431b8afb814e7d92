-- Two sub groups of Metals, and a department the stores issue to.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Metals'), (2, 1, 'Paints');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'Bars'), (12, 1, 1, 'Pipes'),
    (21, 1, 2, 'Enamel');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (101, 1, 'Flat bar', 'FB1', 11, 901),
    (102, 1, 'Round bar', 'RB1', 11, 901), (103, 1, 'GI pipe', 'GP1', 12, 901), (104, 1, 'Red enamel', 'RE1', 21, 901);
INSERT INTO ActMst (ActId, ActName, NewID) VALUES (112, 'Ravi Traders', 1), (113, 'Mehta Metals', 1);
INSERT INTO DeptMst (DeptId, NewId, DeptName) VALUES (7, 1, 'Fabrication');
