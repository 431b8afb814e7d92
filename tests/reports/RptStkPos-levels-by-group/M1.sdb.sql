-- Bars with levels in two sub groups, sheets without levels.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Bars'), (2, 1, 'Sheets');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'Flat'), (12, 1, 1, 'Round'),
    (21, 1, 2, 'General');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdMinLevel, PrdMaxLevel) VALUES
    (101, 1, 'Flat bar', 'FB1', 11, 901, 5, 20), (102, 1, 'Wide bar', 'WB1', 11, 901, 5, 20),
    (103, 1, 'Round bar', 'RB1', 12, 901, 2, 4), (201, 1, 'Thin sheet', 'TS1', 21, 901, 0, 0),
    (202, 1, 'Thick sheet', 'TK1', 21, 901, 0, 0);
